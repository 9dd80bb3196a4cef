/*
 * Gives a ComponentRegistry seven UI component types, each under a string spelled like its class;
 * the two are separate, so renaming a class does not change the name it is registered under.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<UiRect>("UiRect");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<UiImage>("UiImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<ScrollView>("ScrollView");
}

}  // namespace Engine
