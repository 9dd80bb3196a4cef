#pragma once
// Drives one roll's unrolling clip: poses the roll at its authored start frame, plays forwards or
// backwards on request, freezes a backward run at the rest point and tells the roll, once, that
// the forward run reached the end of the clip.
//
// Positions along the clip are normalized times. "Rolling" plays the clip forwards; "Rolling
// reverse" is the same clip at speed -1, so its time r shows the forward pose 1 - r. Every switch
// between the two maps t to 1 - t, which keeps the pose.

#include "StaticData/ToiletRoll/StaticDataToiletRollAnimationSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace Services::StaticData {
class IStaticDataService;
}

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class ToiletRollAnimation final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<ToiletRollAnimation>& type);

    // Injection: keeps the shared roll settings (speed, clip name).
    void Construct(Services::StaticData::IStaticDataService& staticDataService);
    void SetToiletRoll(ToiletRollBase& toiletRoll);

    // A click: a resting or returning roll goes forwards, a roll going forwards comes back, a
    // finished roll ignores it.
    void PlayAnim();
    // The rest point becomes the current normalized time minus 0.02: during a forward run, 0.02
    // of the clip behind where the roll is now.
    void SetNewStartFrame();

    // True while the last command was "Rolling" (and for ever once finished).
    bool IsRolling() const { return !_isUnRolling; }
    bool IsFinish() const { return _isFinish; }
    // The forward position a backward run stops at.
    float CurrentStartRollingTime() const { return _currentStartRollingTime; }
    // Frames of the rolling clip; 0 until the first frame, and for a controller without that clip.
    std::int32_t TotalFrame() const { return _totalFrame; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void PlayRolling();
    void PlayUnRolling();
    void CheckRollingFrame();
    void FinishRolling();
    void FindTotalFramesClip();
    void SetStopFrameUnRolling(float normalizedTime);
    float GetCurrentNormalizedTime() const;
    // Finds the clip's frames and freezes the roll at the rest point of _startFrame; once.
    void PoseAtRestPoint();

    Engine::Ref<Engine::Animator> _animator;
    std::int32_t _startFrame = 0;
    const std::int32_t _hashRolling = Engine::Animator::StringToHash("Rolling");
    const std::int32_t _hashUnRolling = Engine::Animator::StringToHash("Rolling reverse");
    std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings> _animationSettings;
    Engine::Ref<ToiletRollBase> _toiletRoll;
    std::int32_t _totalFrame = 0;
    bool _isUnRolling = true;
    bool _isFinish = false;
    float _currentStartRollingTime = 0.0f;
    bool _isPosed = false;
};

}  // namespace Gameplay::BaseToiletRoll
