#include "Infrastructure/GameTypes.h"

#include "Infrastructure/BaseCoroutineRunner/CoroutineRunner.h"
#include "Infrastructure/Installers/ServicesInstaller.h"
#include "Infrastructure/Installers/StatesInstaller.h"
#include "Infrastructure/LoadingCurtain.h"
#include "Services/StaticData/StaticDataService.h"
#include "UI/Windows/Animations/AnimationWindowFade.h"
#include "UI/Windows/Animations/AnimationWindowShowScale.h"
#include "UI/Windows/WindowsController.h"
#include "engine/core/ComponentRegistry.h"

namespace Infrastructure {

void GameTypes::Register(Engine::ComponentRegistry& components, Engine::AssetSystem& assets) {
    components.Register<LoadingCurtain>("LoadingCurtain");
    components.Register<BaseCoroutineRunner::CoroutineRunner>("CoroutineRunner");
    components.Register<Installers::ServicesInstaller>("ServicesInstaller");
    components.Register<Installers::StatesInstaller>("StatesInstaller");
    components.Register<UI::Windows::WindowsController>("WindowsController");
    components.Register<UI::Windows::Animations::AnimationWindowFade>("AnimationWindowFade");
    components.Register<UI::Windows::Animations::AnimationWindowShowScale>("AnimationWindowShowScale");
    Services::StaticData::StaticDataService::RegisterRecords(assets);
}

}  // namespace Infrastructure
