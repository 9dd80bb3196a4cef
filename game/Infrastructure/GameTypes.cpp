/*
 * Makes the game's own types known to the engine by name: component classes go to the component
 * registry, data records to the asset system. Register() keeps no state of its own and fills the
 * two objects it is given. It lists most components itself, passes the registry on to the tools
 * and the asset system to the static data service, and adds one last record. It has to run before
 * anything looks up one of these names.
 */
#include "Infrastructure/GameTypes.h"

#include "ConfettiComplexController.h"
#include "Gameplay/BaseInputHandler/InputHandler.h"
#include "Gameplay/BaseToiletRoll/BackUpFeedback.h"
#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ThrownRollWatch.h"
#include "Gameplay/BaseToiletRoll/ToiletRoll.h"
#include "Gameplay/BaseToiletRoll/ToiletRollAnimation.h"
#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "Gameplay/GameController.h"
#include "Gameplay/InstallerGameplay.h"
#include "Gameplay/SwitchVirtualCamera.h"
#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"
#include "Gameplay/Tutorial/TutorialLevel.h"
#include "Gameplay/Tutorial/TutorialPointer.h"
#include "Infrastructure/BaseCoroutineRunner/CoroutineRunner.h"
#include "Infrastructure/Installers/ServicesInstaller.h"
#include "Infrastructure/Installers/StatesInstaller.h"
#include "Infrastructure/LoadingCurtain.h"
#include "MyTools/SafeArea/SafeAreaUI.h"
#include "MyTools/ToolTypes.h"
#include "Readme.h"
#include "Services/StaticData/StaticDataService.h"
#include "UI/ButtonSound.h"
#include "UI/CoinCounter.h"
#include "UI/MuteButton.h"
#include "UI/SaveNotice.h"
#include "UI/Windows/Animations/AnimationWindowFade.h"
#include "UI/Windows/Animations/AnimationWindowShowScale.h"
#include "UI/Windows/Gameplay/WindowGameplay.h"
#include "UI/Windows/Lose/WindowLose.h"
#include "UI/Windows/Win/WindowWin.h"
#include "UI/Windows/WindowsController.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace Infrastructure {

// Each call ties a class, given as the template argument, to the string it is known by. The string
// is the class name without its namespaces, so two classes of the same name in different
// namespaces would ask for the same string. The compiler does not compare the two: a misspelt
// string still builds and shows only when the name is looked up.
void GameTypes::Register(Engine::ComponentRegistry& components, Engine::AssetSystem& assets) {
    components.Register<LoadingCurtain>("LoadingCurtain");
    // Name lookup starts in Infrastructure, the namespace around this function, so this is
    // Infrastructure::BaseCoroutineRunner::CoroutineRunner.
    components.Register<BaseCoroutineRunner::CoroutineRunner>("CoroutineRunner");
    components.Register<Installers::ServicesInstaller>("ServicesInstaller");
    components.Register<Installers::StatesInstaller>("StatesInstaller");
    components.Register<UI::Windows::WindowsController>("WindowsController");
    components.Register<UI::Windows::Animations::AnimationWindowFade>("AnimationWindowFade");
    components.Register<UI::Windows::Animations::AnimationWindowShowScale>("AnimationWindowShowScale");
    components.Register<Gameplay::BaseToiletRoll::ToiletRollAnimation>("ToiletRollAnimation");
    components.Register<Gameplay::BaseToiletRoll::ToiletRoll>("ToiletRoll");
    components.Register<Gameplay::BaseToiletRoll::ToiletRollCollider>("ToiletRollCollider");
    components.Register<Gameplay::BaseToiletRoll::ToiletRollsController>("ToiletRollsController");
    components.Register<Gameplay::BaseToiletRoll::Coin>("Coin");
    components.Register<Gameplay::BaseToiletRoll::ToiletRollSounds>("ToiletRollSounds");
    components.Register<Gameplay::BaseToiletRoll::ThrownRollWatch>("ThrownRollWatch");
    components.Register<Gameplay::BaseToiletRoll::BackUpFeedback>("BackUpFeedback");
    components.Register<Gameplay::BaseToiletRoll::WithStickman::ToiletRollStickman>("ToiletRollStickman");
    components.Register<Gameplay::BaseToiletRoll::WithStickman::Stickman>("Stickman");
    components.Register<Gameplay::BaseInputHandler::InputHandler>("InputHandler");
    components.Register<Gameplay::GameController>("GameController");
    components.Register<Gameplay::InstallerGameplay>("InstallerGameplay");
    components.Register<UI::Windows::Gameplay::WindowGameplay>("WindowGameplay");
    components.Register<UI::Windows::Lose::WindowLose>("WindowLose");
    components.Register<UI::Windows::Win::WindowWin>("WindowWin");
    components.Register<UI::SaveNotice>("SaveNotice");
    components.Register<UI::CoinCounter>("CoinCounter");
    components.Register<UI::ButtonSound>("ButtonSound");
    components.Register<UI::MuteButton>("MuteButton");
    // The tutorial bases, BaseTutorial and BaseStepTutorial, have protected constructors and are
    // not registered; only the concrete kinds are. A new kind of tutorial or step needs its own
    // line here and its header above, since the template argument must be a known type.
    components.Register<Gameplay::Tutorial::TutorialLevel>("TutorialLevel");
    components.Register<Gameplay::Tutorial::Steps::StepTutorialWaitClick>("StepTutorialWaitClick");
    components.Register<Gameplay::Tutorial::TutorialPointer>("TutorialPointer");
    components.Register<Gameplay::SwitchVirtualCamera>("SwitchVirtualCamera");
    components.Register<ConfettiComplexController>("ConfettiComplexController");
    components.Register<MyTools::SafeArea::SafeAreaUI>("SafeAreaUI");
    // The tools keep their own list of names. They receive the component registry alone, so this
    // call cannot add records to the asset system.
    MyTools::ToolTypes::Register(components);
    // From here on the types are records, which go to the asset system instead of the component
    // registry. The static data service registers its own.
    Services::StaticData::StaticDataService::RegisterRecords(assets);
    // Registered as a record, unlike the classes above, so this line adds no component of that
    // name.
    assets.RegisterRecord<Readme>("Readme");
}

}  // namespace Infrastructure
