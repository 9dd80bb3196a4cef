#pragma once
// Animator: plays an AnimationController on its object's hierarchy.
//
// Each layer has a current state with a normalized time: elapsed state time x |state speed| x
// animator speed / clip length. For a clip that does not loop it keeps growing past 1 and the pose
// stays at the end; for a looping clip the integer part counts the passes. Every frame, in the
// Animation phase, enabled animators advance by the world's scaled DeltaTime, follow the
// transitions whose conditions hold, and write their pose. Disabled, an animator neither advances
// nor writes: the last pose stays. At rest (speed 0, no cross-fade running) a layer keeps writing
// its last sample without evaluating its curves; a transform ignores a write of the values it
// has, so a resting object moves no change stamp, while what something else moved is put back.
//
//   const auto opening = Engine::Animator::StringToHash("Opening");
//   animator.Play(opening, 0, 0.25f);  // the pose of 0.25 is written in this frame's Animation phase
//   animator.SetSpeed(0.0f);           // frozen there
//   animator.GetCurrentStateInfo(0).NormalizedTime;  // 0.25

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationHash.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class Animation;

namespace Internal {
struct BoundLayer;
}

struct AnimatorStateInfo {
    std::int32_t NameHash = 0;      // Animator::StringToHash(state name)
    std::int32_t FullPathHash = 0;  // Animator::StringToHash(layer name + "." + state name)
    float NormalizedTime = 0.0f;
    float Length = 0.0f;  // seconds of the state's clip; 1 for a state without a clip
    float Speed = 0.0f;   // the state's own speed
    bool Loop = false;

    bool IsName(std::string_view name) const { return AnimationHash(name) == NameHash; }
};

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    // The one stable 32-bit hash of state and parameter names.
    static std::int32_t StringToHash(std::string_view name) { return AnimationHash(name); }

    const std::shared_ptr<const AnimationController>& Controller() const { return _controller.Asset; }
    // Starts over: every layer at its default state from 0, parameters at their defaults, targets
    // bound again at the next advance.
    void SetController(std::shared_ptr<const AnimationController> controller);

    // Multiplies every layer's rate; 0 freezes the pose, negative runs back.
    float Speed() const { return _speed; }
    // A speed that is not finite is refused (the speed stays as it was): it would leave NaN in
    // every layer's time.
    void SetSpeed(float speed);

    // Makes the state with this name hash (or full path hash) current on layer, at normalizedTime,
    // cancelling any cross-fade. The next pose write shows exactly that time: the layer does not
    // advance in it. An unknown state or layer is logged and changes nothing.
    void Play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0.0f);

    // Boolean parameters by name hash. An unknown hash is logged; GetBool then reads false.
    void SetBool(std::int32_t nameHash, bool value);
    bool GetBool(std::int32_t nameHash) const;

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    // The state playing on layer (the source while a cross-fade runs); an empty info (hash 0) for a
    // layer that does not exist, such as any layer of an animator without a controller.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The destination of the running cross-fade, or an empty info when there is none.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::int32_t stateHash) const;

    // The controller's clips (name, length, frame rate); empty without a controller.
    std::span<const std::shared_ptr<const AnimationClip>> Clips() const;

    // Finds the animated objects and components again at the next advance; call after building
    // the part of the hierarchy the clips animate.
    void Rebind() { _bindingsDirty = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class Animation;

    struct LayerPlayback {
        int State = 0;
        float Time = 0.0f;  // normalized
        int Next = -1;      // destination of a cross-fade, or -1
        float NextTime = 0.0f;
        float Elapsed = 0.0f;  // seconds into the cross-fade
        float Duration = 0.0f;
        bool Hold = true;  // the next advance shows Time as it is (set by Play and at the start)
        // The pose written last, so that a layer at rest (speed 0, nothing to blend) writes its
        // last sample again without evaluating curves: its targets' change stamps stay.
        bool Written = false;
        int WrittenState = -1;
        int WrittenNext = -1;
        float WrittenTime = 0.0f;
        float WrittenNextTime = 0.0f;
        float WrittenWeight = 0.0f;
    };

    // Called by the Animation module once per frame while enabled.
    void Tick(float deltaTime);
    // Starts over if the controller changed since the layers were set up (the content loader and
    // the template copier fill the field without SetController).
    void Sync();
    void Bind();
    void AdvanceLayer(int layer, float step);
    bool ConditionsHold(const AnimatorTransition& t) const;
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;
    float ClipTime(int layer, int state, float normalizedTime) const;

    AssetRef<AnimationController> _controller;
    float _speed = 1.0f;

    const AnimationController* _playing = nullptr;  // the controller _layers was set up for
    std::vector<LayerPlayback> _layers;
    std::vector<std::uint8_t> _parameters;
    std::vector<Internal::BoundLayer> _bound;  // per layer, once bound
    bool _bindingsDirty = true;

    Animation* _module = nullptr;
    std::int32_t _moduleIndex = -1;
};

}  // namespace Engine
