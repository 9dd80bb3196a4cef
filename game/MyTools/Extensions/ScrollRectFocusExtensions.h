#pragma once
// ScrollRectFocusExtensions: scroll a scroll view so that a point of its content, or an item in
// it, comes to rest at a fixed place of the visible area (the viewport), at once or gliding.
//
//   using MyTools::Extensions::ScrollRectFocusExtensions;
//   ScrollRectFocusExtensions::FocusOnItem(list, *selectedRow, FocusPlacement::Center);
//   StartRoutine(ScrollRectFocusExtensions::FocusOnItemCoroutine(list, *row, 0.4f, FocusPlacement::Center));
//
// Center puts the point at the viewport's centre; SevenTenths at 0.7 of its width from the left
// and 0.7 of its height from the bottom. Either way the position stops at the ends of the content.
// A focus point is in the content's own units from the lower-left corner of the content rectangle;
// the content's scale is applied to it. An axis on which the view does not scroll, or whose
// content is no larger than the viewport, keeps its position.
//
// The gliding routines run on any host the caller chooses. They compute their target on their
// first step, so the layout at that moment counts, then move linearly in real time (they keep
// moving while the game is paused) and land exactly on the target. A routine whose scroll view is
// destroyed ends quietly at its next step; one whose item is gone before its first step does
// nothing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace Engine {
class ScrollView;
class UiRect;
}  // namespace Engine

namespace MyTools::Extensions {

enum class FocusPlacement : std::uint8_t {
    Center,       // 0.5 of the viewport along each axis
    SevenTenths,  // 0.7 of the viewport along each axis, from its lower-left corner
};

class ScrollRectFocusExtensions {
public:
    ScrollRectFocusExtensions() = delete;

    static void FocusAtPoint(Engine::ScrollView& scrollView, Engine::Vec2 focusPoint,
                             FocusPlacement placement);
    // item: a rectangle anywhere inside the content; its centre is the focus point.
    static void FocusOnItem(Engine::ScrollView& scrollView, const Engine::UiRect& item,
                            FocusPlacement placement);

    // Routines gliding over duration seconds of real time; 0 or less sets the target at once.
    static Engine::Routine FocusAtPointCoroutine(Engine::ScrollView& scrollView, Engine::Vec2 focusPoint,
                                                 float duration, FocusPlacement placement);
    static Engine::Routine FocusOnItemCoroutine(Engine::ScrollView& scrollView, Engine::UiRect& item,
                                                float duration, FocusPlacement placement);

private:
    static Engine::Vec2 CalculateFocusedScrollPosition(const Engine::ScrollView& scrollView,
                                                       Engine::Vec2 focusPoint, FocusPlacement placement);
    static Engine::Vec2 CalculateFocusedScrollPosition(const Engine::ScrollView& scrollView,
                                                       const Engine::UiRect& item, FocusPlacement placement);

    // Coroutines take references by value (Ref), never by C++ reference: they outlive the call.
    static Engine::Routine FocusAtPointRoutine(Engine::Ref<Engine::ScrollView> scrollView,
                                               Engine::Vec2 focusPoint, float duration,
                                               FocusPlacement placement);
    static Engine::Routine FocusOnItemRoutine(Engine::Ref<Engine::ScrollView> scrollView,
                                              Engine::Ref<Engine::UiRect> item, float duration,
                                              FocusPlacement placement);
    static Engine::Routine LerpToScrollPositionCoroutine(Engine::Ref<Engine::ScrollView> scrollView,
                                                         Engine::Vec2 targetNormalizedPos, float duration);
};

}  // namespace MyTools::Extensions
