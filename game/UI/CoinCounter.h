#pragma once
// The coin total in the play screen. Until the level's first coin it follows the player's banked
// coins; from then on it shows the total the level started with plus the coins that have landed
// on it. A finished roll's coin is taken over where its rise ends: a UI coin grows there and flies
// to the pill, and only its landing ticks the number up, with a small punch of the pill and a
// tick. What is counted and saved is the level controller's business and does not change; when
// the level is won its banked total is the number the landed coins have reached.
// Coins need a main camera to find where on screen a roll's coin is; without one, or without a
// coin template, a coin lands at once.

#include "engine/assets/Template.h"
#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <optional>

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Services::PersistentProgress {
class IPersistentProgressService;
}

namespace UI {

class CoinCounter final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<CoinCounter>& type);

    void Construct(Services::PersistentProgress::IPersistentProgressService& progress);

    // A coin was earned at `world` (a point in the 3D scene): `after` seconds from now a UI coin
    // appears there and flies to the pill.
    void FlyCoin(Engine::Vec3 world, float after);

    std::int32_t CoinsInFlight() const { return _earned - _landed; }

    void Awake() override;
    // Rewrites the label only when the shown total has changed.
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Refresh();
    void Spawn(Engine::Vec3 world);
    void Land();
    void Punch();

    Engine::Ref<Engine::Text> _text;
    // The flying coin, a UI element; it is made under this object's parent, so it draws over the
    // pill and the play screen's buttons.
    Engine::AssetRef<Engine::Template> _prefabCoin;
    // Where the coins land (the pill's coin icon); the pill itself when not set.
    Engine::Ref<Engine::SceneObject> _target;
    float _durationSpawn = 0.15f;
    float _durationFly = 0.5f;
    Engine::Tween::Ease _easeFly = Engine::Tween::Ease::InBack;
    // The coin's scale as it appears and as it lands (the icon it lands on is smaller).
    float _scaleSpawn = 1.0f;
    float _scaleLand = 0.8f;
    // The pill swells to this scale and back as a coin lands.
    float _punchScale = 1.15f;
    float _durationPunch = 0.2f;
    Engine::AssetRef<Engine::Sound> _soundLand;

    Services::PersistentProgress::IPersistentProgressService* _progress = nullptr;
    std::int32_t _base = 0;
    std::int32_t _earned = 0;
    std::int32_t _landed = 0;
    std::optional<std::int32_t> _shown;
    Engine::Vec3 _restScale{1.0f};
    Engine::Tween::TweenHandle _punch;
};

}  // namespace UI
