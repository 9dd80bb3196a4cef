#include "Gameplay/BaseToiletRoll/ToiletRollAnimation.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Injection.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::BaseToiletRoll {

namespace {

// What a roll uses when nobody injected the settings (a roll dropped into a scene by hand): it
// still plays at speed 1, it just cannot find its clip by name.
const auto& FallbackSettings() {
    static const auto settings =
        std::make_shared<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>();
    return settings;
}

}  // namespace

void ToiletRollAnimation::DescribeType(Engine::ComponentType<ToiletRollAnimation>& type) {
    Engine::DI::Injection(type).Method(&ToiletRollAnimation::Construct);
}

void ToiletRollAnimation::Construct(Services::StaticData::IStaticDataService& staticDataService) {
    _animationSettings = staticDataService.DataToiletRollAnimationSettings();
}

void ToiletRollAnimation::SetToiletRoll(ToiletRollBase& toiletRoll) {
    _toiletRoll = &toiletRoll;
}

void ToiletRollAnimation::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_animator", _animator, Engine::Required);
    v.Field("_startFrame", _startFrame);
}

void ToiletRollAnimation::Awake() {
    // A level built in the middle of a frame is drawn in that same frame, before any Start: the
    // roll takes its rest point now, so that its first picture is not its clip's first pose. A
    // roll put together in code gets its animator later, and is posed in Start.
    if (_animator) {
        PoseAtRestPoint();
    }
}

void ToiletRollAnimation::Start() {
    if (!_isPosed) {
        PoseAtRestPoint();
    }
}

void ToiletRollAnimation::PoseAtRestPoint() {
    _isPosed = true;
    if (!_animationSettings) {
        Engine::Log::Error("Roll '{}' has no roll animation settings; it plays at speed 1",
                           GetObject().Name());
        _animationSettings = FallbackSettings();
    }
    FindTotalFramesClip();
    if (_totalFrame > 0) {
        _currentStartRollingTime = static_cast<float>(_startFrame) / static_cast<float>(_totalFrame);
    } else {
        // Without the clip there is no frame count to turn _startFrame into a position: the roll
        // rests at the start of whatever its controller plays. The content checker refuses such
        // content, so this only shows up while authoring.
        Engine::Log::Error("Roll '{}': its animation controller has no clip named '{}'; it rests at 0",
                           GetObject().Name(), _animationSettings->NameAnimRolling);
        _currentStartRollingTime = 0.0f;
    }
    SetStopFrameUnRolling(1.0f - _currentStartRollingTime);
}

void ToiletRollAnimation::Update() {
    if (!_isFinish) {
        CheckRollingFrame();
    }
}

void ToiletRollAnimation::PlayAnim() {
    if (_isFinish) {
        return;
    }
    if (_isUnRolling) {
        PlayRolling();
    } else {
        PlayUnRolling();
    }
}

void ToiletRollAnimation::SetNewStartFrame() {
    _currentStartRollingTime = GetCurrentNormalizedTime() - 0.02f;
}

void ToiletRollAnimation::PlayRolling() {
    if (!_animator) {
        return;
    }
    float t = GetCurrentNormalizedTime();
    if (_isUnRolling) {
        t = 1.0f - t;
    }
    _animator->Play(_hashRolling, 0, std::clamp(t, 0.0f, 1.0f));
    _animator->SetSpeed(_animationSettings ? _animationSettings->AnimatorSpeed : 1.0f);
    _isUnRolling = false;
}

void ToiletRollAnimation::PlayUnRolling() {
    if (!_animator) {
        return;
    }
    float t = GetCurrentNormalizedTime();
    if (!_isUnRolling) {
        t = 1.0f - t;
    }
    _animator->Play(_hashUnRolling, 0, std::clamp(t, 0.0f, 1.0f));
    _animator->SetSpeed(_animationSettings ? _animationSettings->AnimatorSpeed : 1.0f);
    _isUnRolling = true;
}

void ToiletRollAnimation::CheckRollingFrame() {
    if (!_animator) {
        return;
    }
    const Engine::AnimatorStateInfo state = _animator->GetCurrentStateInfo(0);
    const float n = state.NormalizedTime;
    if (state.NameHash == _hashUnRolling) {
        if (n >= 1.0f - _currentStartRollingTime && _isUnRolling && _animator->Speed() != 0.0f) {
            _animator->SetSpeed(0.0f);
        }
    } else if (state.NameHash == _hashRolling && n >= 1.0f) {
        FinishRolling();
    }
}

void ToiletRollAnimation::FinishRolling() {
    _isFinish = true;
    _animator->SetEnabled(false);
    if (ToiletRollBase* roll = _toiletRoll.Get()) {
        roll->FinishAnimRolling();
    } else {
        Engine::Log::Error(
            "Roll '{}' finished but belongs to no roll: it was never gathered by a rolls controller",
            GetObject().Name());
    }
}

void ToiletRollAnimation::FindTotalFramesClip() {
    for (const auto& clip : _animator->Clips()) {
        if (clip->Name() == _animationSettings->NameAnimRolling) {
            // The ceiling of seconds x frame rate; the small allowance keeps a clip of exactly 72
            // frames from counting 73 when 2.4 x 30 comes out a hair above 72 in floats.
            _totalFrame = static_cast<std::int32_t>(std::ceil(clip->Length() * clip->FrameRate() - 1e-4f));
            return;
        }
    }
}

void ToiletRollAnimation::SetStopFrameUnRolling(float normalizedTime) {
    _animator->Play(_hashUnRolling, 0, normalizedTime);
    _animator->SetSpeed(0.0f);
}

float ToiletRollAnimation::GetCurrentNormalizedTime() const {
    return _animator ? _animator->GetCurrentStateInfo(0).NormalizedTime : 0.0f;
}

}  // namespace Gameplay::BaseToiletRoll
