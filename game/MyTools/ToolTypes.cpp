/*
 * Ties component classes of the tool kit to the strings by which content refers to them. One
 * static function fills the registry it is handed and keeps no state of its own.
 */
#include "MyTools/ToolTypes.h"

#include "MyTools/Demo/Patrol.h"
#include "MyTools/Demo/PressButton.h"
#include "MyTools/OnboardingArrow/Info/Scripts/OnboardingArrowTest.h"
#include "MyTools/OnboardingArrow/OnboardingArrow/OnboardingArrow.h"
#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"
#include "MyTools/PointerArrow/BasePointerArrow/PointerIcon.h"
#include "MyTools/PointerArrow/Example/PointerArrowTarget.h"
#include "MyTools/PointerArrow/Example/PointerArrowTest.h"
#include "MyTools/Queue/Example/CubeController.h"
#include "MyTools/Queue/Example/QueueTest.h"
#include "MyTools/Queue/QueueController.h"
#include "MyTools/RandomSpawn/ExampleSpawnObject.h"
#include "MyTools/RandomSpawn/RandomSpawnObject.h"
#include "engine/core/ComponentRegistry.h"

namespace MyTools {

void ToolTypes::Register(Engine::ComponentRegistry& components) {
    // The string is independent of the C++ name: a class can be renamed or moved without touching
    // content as long as its literal stays, while a changed literal no longer matches content that
    // uses the old one.
    components.Register<PointerArrow::BasePointerArrow::PointerArrowController>("PointerArrowController");
    components.Register<PointerArrow::BasePointerArrow::PointerIcon>("PointerIcon");
    components.Register<PointerArrow::Example::PointerArrowTarget>("PointerArrowTarget");
    components.Register<PointerArrow::Example::PointerArrowTest>("PointerArrowTest");
    components.Register<OnboardingArrow::OnboardingArrow::OnboardingArrow>("OnboardingArrow");
    components.Register<OnboardingArrow::Info::Scripts::OnboardingArrowTest>("OnboardingArrowTest");
    components.Register<Queue::QueueController>("QueueController");
    // Example and demo components are registered in the same way as the tools, so content can name
    // them too.
    components.Register<Queue::Example::CubeController>("CubeController");
    components.Register<Queue::Example::QueueTest>("QueueTest");
    components.Register<RandomSpawn::RandomSpawnObject>("RandomSpawnObject");
    components.Register<RandomSpawn::ExampleSpawnObject>("ExampleSpawnObject");
    components.Register<Demo::Patrol>("Patrol");
    components.Register<Demo::PressButton>("PressButton");
}

}  // namespace MyTools
