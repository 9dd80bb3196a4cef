#include "UI/Windows/Win/WindowWin.h"

#include "MyTools/Extensions/FloatExtensions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace UI::Windows::Win {

namespace {

// What all coins of one count-up share: the window and the running count.
struct CountUp {
    Engine::Ref<Engine::Text> Label;
    std::int32_t CurrentCount = 0;
    std::int32_t Landed = 0;
};

// The total grows without bound over a player's life; past 1000 it shows as 1.2K, 3.4M, ...
std::string TotalText(std::int32_t total) {
    return MyTools::Extensions::FloatExtensions::ToStringLetter(static_cast<float>(total));
}

// Each tick a little higher than the last, up to a fifth above the first: the count-up climbs.
float TickPitch(std::int32_t landed) {
    return 1.0f + 0.03f * static_cast<float>(std::min(landed, 16));
}

}  // namespace

void WindowWin::VisitFields(Engine::FieldVisitor& v) {
    BaseWindow::VisitFields(v);
    v.Field("_prefabCoinSpawn", _prefabCoinSpawn, Engine::Required);
    v.Field("_buttonNext", _buttonNext, Engine::Required);
    v.Field("_transformCoinOnLevel", _transformCoinOnLevel, Engine::Required);
    v.Field("_transformCoin", _transformCoin, Engine::Required);
    v.Field("_textCountCoinOnLevel", _textCountCoinOnLevel, Engine::Required);
    v.Field("_textCountCoin", _textCountCoin, Engine::Required);
    v.Field("_durationSizeSpawn", _durationSizeSpawn);
    v.Field("_durationFly", _durationFly);
    v.Field("_soundCoinTick", _soundCoinTick);
}

void WindowWin::Awake() {
    Engine::Ref<WindowWin> self = this;
    _buttonNext->Click.Subscribe([self] {
        if (WindowWin* window = self.Get()) {
            window->NextClickHandler();
        }
    });
}

void WindowWin::SetWindowAdapter(std::shared_ptr<Interface::IWindowWinAdapter> adapter) {
    _adapter = std::move(adapter);
}

std::int32_t WindowWin::StartCount(std::int32_t totalCount, std::int32_t countOnLevel) {
    // In 64 bits: a total near the int32 limit minus a negative count must not overflow.
    const std::int64_t start = static_cast<std::int64_t>(totalCount) - countOnLevel;
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(start, totalCount)));
}

void WindowWin::SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) {
    _textCountCoinOnLevel->SetText(std::to_string(countOnLevel));
    _textCountCoin->SetText(TotalText(StartCount(totalCount, countOnLevel)));
}

void WindowWin::ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) {
    auto shared = std::make_shared<CountUp>();
    shared->Label = _textCountCoin;
    shared->CurrentCount = StartCount(totalCount, countOnLevel);
    if (countOnLevel <= 0) {
        return;
    }
    // Set whenever the window came from content; a window made in code without one shows no coins.
    if (!_prefabCoinSpawn) {
        return;
    }
    Engine::SceneObject& from = *_transformCoinOnLevel;
    Engine::SceneObject& to = *_transformCoin;
    Engine::World& world = GetWorld();
    Engine::Random& random = world.GetRandom();
    auto& tweens = Engine::Tween::TweenSystem::Of(world);
    for (std::int32_t i = 0; i < countOnLevel; ++i) {
        Engine::SceneObject& coin = _prefabCoinSpawn->Instantiate(world, &from.GetTransform());
        Engine::Transform& tr = coin.GetTransform();
        // The draws come in this order for every coin: point, size, pause.
        const Engine::Vec2 p = random.InsideUnitCircle();
        tr.SetLocalPosition({p.x * 100.0f, p.y * 100.0f, 0.0f});
        tr.SetLocalScale(Engine::Vec3(0.0f));
        tr.SetParent(&to.GetTransform(), Engine::KeepWorld::Yes);
        const float size = random.Range(0.5f, 0.8f);
        Engine::Tween::SequenceHandle sequence = tweens.Sequence();
        sequence.LinkTo(coin);
        Engine::Tween::SequenceHandle pause = tweens.Sequence();
        pause.AppendInterval(random.Range(0.1f, 0.5f));
        sequence.Append(pause);
        sequence.Append(tweens.Scale(tr, {size, size, 1.0f}, _durationSizeSpawn));
        sequence.Append(tweens.LocalMove(tr, Engine::Vec3(0.0f), _durationFly));
        Engine::Ref<Engine::SceneObject> coinRef = &coin;
        sequence.OnComplete([shared, coinRef, &world, tick = _soundCoinTick] {
            ++shared->CurrentCount;
            Engine::AudioSystem::PlayIn(world, tick, 1.0f, TickPitch(shared->Landed++));
            if (Engine::Text* label = shared->Label.Get()) {
                label->SetText(TotalText(shared->CurrentCount));
            }
            if (Engine::SceneObject* landed = coinRef.Get()) {
                world.Destroy(*landed);
            }
        });
    }
}

void WindowWin::WindowShowed() {
    if (_adapter) {
        _adapter->WindowShowed();
    }
}

void WindowWin::WindowClosed() {
    if (_adapter) {
        _adapter->WindowClosed();
    }
}

void WindowWin::NextClickHandler() {
    if (_adapter) {
        _adapter->ClickNextButton();
    }
}

}  // namespace UI::Windows::Win
