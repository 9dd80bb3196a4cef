#include "UI/CoinCounter.h"

#include "Data/Counters.h"
#include "MyTools/Extensions/FloatExtensions.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <string>

namespace UI {

void CoinCounter::DescribeType(Engine::ComponentType<CoinCounter>& type) {
    Engine::DI::Injection(type).Method(&CoinCounter::Construct);
}

void CoinCounter::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_text", _text, Engine::Required);
    v.Field("_prefabCoin", _prefabCoin);
    v.Field("_target", _target);
    v.Field("_durationSpawn", _durationSpawn);
    v.Field("_durationFly", _durationFly);
    v.Field("_easeFly", _easeFly);
    v.Field("_scaleSpawn", _scaleSpawn);
    v.Field("_scaleLand", _scaleLand);
    v.Field("_punchScale", _punchScale);
    v.Field("_durationPunch", _durationPunch);
    v.Field("_soundLand", _soundLand);
}

void CoinCounter::Construct(Services::PersistentProgress::IPersistentProgressService& progress) {
    _progress = &progress;
}

void CoinCounter::Awake() {
    _restScale = GetTransform().LocalScale();
    Refresh();
}

void CoinCounter::Update() {
    Refresh();
}

void CoinCounter::Refresh() {
    Engine::Text* text = _text.Get();
    if (text == nullptr || _progress == nullptr || _progress->Progress() == nullptr) {
        return;
    }
    // Once the level has earned a coin, the win will bank it while it may still be in the air:
    // from then on the number moves only when a coin lands.
    if (_earned == 0) {
        _base = _progress->Progress()->CountCoin;
    }
    const std::int32_t total = Data::AddClamped(_base, _landed);
    if (_shown != total) {
        // As the win window shows it: past 1000 in short form (1.2K, 3.4M), so it fits its pill.
        text->SetText(MyTools::Extensions::FloatExtensions::ToStringLetter(static_cast<float>(total)));
        _shown = total;
    }
}

void CoinCounter::FlyCoin(Engine::Vec3 world, float after) {
    Refresh();
    ++_earned;
    Engine::Ref<CoinCounter> self = this;
    auto wait = Engine::Tween::TweenSystem::Of(GetWorld()).Sequence();
    wait.LinkTo(GetObject());
    wait.AppendInterval(after);
    wait.OnComplete([self, world] {
        if (CoinCounter* counter = self.Get()) {
            counter->Spawn(world);
        }
    });
}

void CoinCounter::Spawn(Engine::Vec3 world) {
    const Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    Engine::Transform* layer = GetTransform().Parent();
    if (!_prefabCoin || camera == nullptr || layer == nullptr) {
        Land();
        return;
    }
    const Engine::Vec3 screen = camera->WorldToScreenPoint(world);
    Engine::SceneObject& coin = _prefabCoin->Instantiate(GetWorld(), layer);
    Engine::Transform& tr = coin.GetTransform();
    // The canvas is flat and its world units are screen pixels: only x and y of the point count.
    tr.SetPosition({screen.x, screen.y, 0.0f});
    tr.SetLocalScale(Engine::Vec3(0.0f));
    Engine::SceneObject& target = _target ? *_target : GetObject();
    Engine::Vec3 to = target.GetTransform().Position();
    if (const auto* rect = target.GetComponent<Engine::UiRect>()) {
        const Engine::Vec2 centre = rect->ScreenRect().Center();
        to = {centre.x, centre.y, 0.0f};
    }

    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    const float grow = std::clamp(_durationSpawn, 0.0f, _durationFly);
    auto flight = tweens.Sequence();
    flight.LinkTo(coin);
    flight.Append(tweens.Move(tr, to, _durationFly).SetEase(_easeFly));
    flight.Insert(0.0f, tweens.Scale(tr, {_scaleSpawn, _scaleSpawn, 1.0f}, grow));
    flight.Insert(grow, tweens.Scale(tr, {_scaleLand, _scaleLand, 1.0f}, _durationFly - grow)
                            .SetEase(Engine::Tween::Ease::InQuad));
    Engine::Ref<CoinCounter> self = this;
    Engine::Ref<Engine::SceneObject> coinRef = &coin;
    flight.OnComplete([self, coinRef, gameWorld = &GetWorld()] {
        if (Engine::SceneObject* landed = coinRef.Get()) {
            gameWorld->Destroy(*landed);
        }
        if (CoinCounter* counter = self.Get()) {
            counter->Land();
        }
    });
}

void CoinCounter::Land() {
    _landed = std::min(_landed + 1, _earned);
    Refresh();
    Engine::AudioSystem::PlayIn(GetWorld(), _soundLand);
    Punch();
}

void CoinCounter::Punch() {
    if (_durationPunch <= 0.0f) {
        return;
    }
    // A coin landing in the middle of the last one's punch starts it again from the rest size, so
    // a quick run of coins never pumps the pill up.
    _punch.Kill();
    Engine::Transform& tr = GetTransform();
    tr.SetLocalScale(_restScale);
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    const float half = _durationPunch * 0.5f;
    auto punch = tweens.Sequence();
    punch.LinkTo(GetObject());
    punch.Append(tweens.Scale(tr, _restScale * _punchScale, half));
    punch.Append(tweens.Scale(tr, _restScale, half).SetEase(Engine::Tween::Ease::InOutQuad));
    _punch = punch;
}

}  // namespace UI
