#pragma once
// A roll of the level: takes clicks and contacts, backs up from higher rolls, and when its
// animation reaches the end hands itself to physics, pays its coin and asks for the win test.
// ToiletRoll is the ordinary kind; a stick figure's roll finishes differently.

#include "Services/StaticData/IStaticDataService.h"
#include "StaticData/ToiletRoll/StaticDataToiletRollAnimationSettings.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace Engine

namespace Gameplay::BaseToiletRoll {

class Coin;
class ToiletRollAnimation;
class ToiletRollsController;

class ToiletRollBase : public Engine::Component {
public:
    // Raised by every accepted click (a tap or a back-step), also when the animation did nothing.
    Engine::Event<> OnClick;
    // Raised when the roll has backed up from a higher roll it ran into (the argument), after the
    // back-step: what the roll's feedback listens to.
    Engine::Event<ToiletRollBase&> OnBackUp;

    // While false the roll ignores clicks and contacts: a blocked roll neither starts on a tap nor
    // backs away from a roll it touches (a tutorial blocks the rolls it is not pointing at).
    bool IsActiveClick() const { return _isActiveClick; }
    void SetIsActiveClick(bool isActiveClick) { _isActiveClick = isActiveClick; }

    bool IsFinish() const;
    bool IsRolling() const;
    // Whether the roll no longer holds the level's win back. An ordinary roll is cleared when it
    // has finished; a roll that a stick figure carries waits for the figure to reach its cabin.
    virtual bool IsCleared() const { return IsFinish(); }

    // The main volume (the first of _colliders), or nullptr.
    const Engine::Collider* MainCollider() const {
        return _colliders.empty() ? nullptr : _colliders.front().Get();
    }

    // The coin the roll pays when it finishes, or nullptr (content may leave it out).
    Coin* RollCoin() const { return _coin.Get(); }

    // Injection: keeps the shared roll settings (the two finishing impulses).
    void Construct(Services::StaticData::IStaticDataService& staticDataService);
    // Called by the rolls controller when it gathers its rolls: connects the animation and every
    // volume's ToiletRollCollider to this roll.
    void Construct(ToiletRollsController& toiletRollsController);

    void ClickHandler();
    // A tap of the player on one of the roll's volumes: the tap sound when the roll takes it (it
    // accepts clicks and has not finished), then ClickHandler(). Back-steps skip the tap sound.
    void Tap();
    // After touching a higher roll: vibrate, move the rest point 0.02 behind, reverse; the thud
    // sounds when the roll really goes back. Nothing while IsActiveClick is false.
    void CollideWithOtherToiletRoll();
    // Called once by the animation when the forward run has reached the end of the clip.
    void FinishAnimRolling();

    // How the roll vibrates on a back-step. Unless something is set here, the world's haptics play
    // their medium impact (IHaptics::Of); without either the roll still backs up, silently.
    void SetMediumImpact(std::function<void()> playMediumImpact) {
        _playMediumImpact = std::move(playMediumImpact);
    }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Every concrete roll type registers the settings injection in its own DescribeType.
    template <class T>
    static void DescribeRoll(Engine::ComponentType<T>& type) {
        Engine::DI::Injection(type).template Method<Services::StaticData::IStaticDataService&>(&T::Construct);
    }

    virtual void FinishRolling() = 0;

    // The paper the roll has laid stays where it lies when the roll leaves: it becomes a sibling
    // of the roll, keeping its place in the world. Nothing if there is none or it has left already.
    void LeaveTrailOnTable();

    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return _colliders; }

    Engine::Ref<ToiletRollAnimation> _animation;
    Engine::Ref<Engine::RigidBody> _rigidbody;
    Engine::Ref<Coin> _coin;
    Engine::Ref<ToiletRollsController> _toiletRollsController;
    // The strip of paper the clip grows behind the roll (optional).
    Engine::Ref<Engine::SceneObject> _trail;
    std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>
        _dataAnimationSettings;

private:
    bool _isActiveClick = true;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::function<void()> _playMediumImpact;
};

}  // namespace Gameplay::BaseToiletRoll
