/*
 * Plays a shared state machine on an object: each layer keeps a normalized time, which is
 * advanced, moved along transitions and turned into a pose. Tick is the per-frame path: Sync picks
 * up a changed controller, Bind resolves targets when flagged, AdvanceLayer moves the times, and
 * ClipTime converts them to clip seconds for Internal::WriteLayerPose. Play, SetBool and SetSpeed
 * only change state that the next Tick reads. _playing, _layers, _parameters and _bound describe
 * one controller and are reset together in Sync, so Play and SetBool call it before indexing them.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/animation/internal/AnimatorBindings.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

// A state without a clip still has a length, so that exit times on it mean something.
constexpr float EmptyStateLength = 1.0f;

// Bit for bit, so a NaN written again counts as unchanged and -0 as a change. By memcpy rather than
// std::bit_cast, which the browser build's standard library lacks.
bool SameBits(float a, float b) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// before and now are the normalized times on either side of one step. Without looping, any time at
// or past exitTime counts, so conditions that turn true later can still let the transition go. A
// looping state needs the crossing itself: with exitTime 0.75, a step from 1.70 to 1.80 gives
// floor(1.05) = 1 > floor(0.95) = 0 and passes, while 1.80 to 1.90 gives 1 > 1 and fails.
bool ExitReached(float exitTime, float before, float now, bool loop) {
    if (!loop) {
        return now >= exitTime;
    }
    // A looping state reaches its exit time once per pass.
    return now >= exitTime && std::floor(now - exitTime) > std::floor(before - exitTime);
}

}  // namespace

Animator::Animator() = default;

// The module holds a raw pointer to this animator, so it has to come off the list before the
// memory goes.
Animator::~Animator() {
    if (_module != nullptr) {
        _module->Remove(*this);
    }
}

void Animator::SetController(std::shared_ptr<const AnimationController> controller) {
    _controller.Asset = std::move(controller);
    Sync();
}

// An unchanged controller pointer returns at once, so callers can run this freely. After a change
// the bound layers must go too, because their curves point into the old controller's clips. Fresh
// LayerPlayback entries have Hold set, so the first Tick shows each default state at time 0.
void Animator::Sync() {
    if (_controller.Asset.get() == _playing) {
        return;
    }
    _playing = _controller.Asset.get();
    _layers.clear();
    _parameters.clear();
    _bound.clear();
    _bindingsDirty = true;
    if (_playing == nullptr) {
        return;
    }
    for (const AnimatorLayer& layer : _playing->Layers()) {
        LayerPlayback p;
        p.State = layer.DefaultState;
        _layers.push_back(p);
    }
    for (const AnimatorParameter& param : _playing->Parameters()) {
        _parameters.push_back(param.DefaultValue ? 1 : 0);
    }
}

// For an unattached object _bound stays empty: Tick still advances the layers, but its write loop
// is limited by _bound.size() and writes nothing. Otherwise _bound has one entry per layer, at the
// layer's index.
void Animator::Bind() {
    _bindingsDirty = false;
    _bound.clear();
    if (_playing == nullptr || !GetObject().IsAttached()) {
        return;
    }
    for (int i = 0; i < LayerCount(); ++i) {
        _bound.push_back(
            Internal::BindLayer(*_playing, i, GetObject(), GetWorld().Components(), GetObject().Name()));
    }
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    Sync();
    if (_playing == nullptr) {
        Log::Warn("Animator on '{}': Play without a controller", GetObject().Name());
        return;
    }
    if (layer < 0 || layer >= LayerCount()) {
        Log::Warn("Animator on '{}': Play on layer {}, but the controller has {} layer(s)",
                  GetObject().Name(), layer, LayerCount());
        return;
    }
    const int state = _playing->FindState(layer, stateHash);
    if (state < 0) {
        Log::Warn("Animator on '{}': no state with hash {} on layer {}", GetObject().Name(), stateHash,
                  layer);
        return;
    }
    if (!std::isfinite(normalizedTime)) {
        // A NaN would stay in the layer's time for good; the state plays from its start instead.
        Log::Warn("Animator on '{}': Play from normalized time {}; playing from 0", GetObject().Name(),
                  normalizedTime);
        normalizedTime = 0.0f;
    }
    // Clearing Next is enough to end a cross-fade: NextTime, Elapsed and Duration are set afresh
    // when another starts. Clearing Written makes the coming Tick sample the curves even if state
    // and time equal the last pose.
    LayerPlayback& p = _layers[static_cast<std::size_t>(layer)];
    p.State = state;
    p.Time = normalizedTime;
    p.Next = -1;
    p.Hold = true;
    p.Written = false;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Warn("Animator on '{}': SetSpeed({}) refused; the speed stays {}", GetObject().Name(), speed,
                  _speed);
        return;
    }
    _speed = speed;
}

// Transitions see the value when a later advance tests their conditions, so setting and clearing a
// parameter between two Ticks goes unnoticed.
void Animator::SetBool(std::int32_t nameHash, bool value) {
    Sync();
    const int index = _playing == nullptr ? -1 : _playing->FindParameter(nameHash);
    if (index < 0) {
        Log::Warn("Animator on '{}': no parameter with hash {}", GetObject().Name(), nameHash);
        return;
    }
    _parameters[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool Animator::GetBool(std::int32_t nameHash) const {
    const int index = _playing == nullptr ? -1 : _playing->FindParameter(nameHash);
    if (index < 0) {
        Log::Warn("Animator on '{}': no parameter with hash {}", GetObject().Name(), nameHash);
        return false;
    }
    return _parameters[static_cast<std::size_t>(index)] != 0;
}

// Needs a valid layer and state. Checking against LayerCount() also covers a null _playing, since
// _layers is empty then.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    const AnimatorState& s =
        _playing->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(state)];
    AnimatorStateInfo info;
    info.NameHash = s.NameHash;
    info.FullPathHash = s.FullPathHash;
    info.NormalizedTime = time;
    info.Speed = s.Speed;
    if (s.Clip >= 0) {
        const AnimationClip& clip = *_playing->Clips()[static_cast<std::size_t>(s.Clip)];
        info.Length = clip.Length();
        info.Loop = clip.Loop();
    } else {
        info.Length = EmptyStateLength;
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    // No assert: callers ask every frame, and content that lacks a controller must not end the game.
    if (layer < 0 || layer >= LayerCount()) {
        return {};
    }
    const LayerPlayback& p = _layers[static_cast<std::size_t>(layer)];
    return InfoOf(layer, p.State, p.Time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || _layers[static_cast<std::size_t>(layer)].Next < 0) {
        return {};
    }
    const LayerPlayback& p = _layers[static_cast<std::size_t>(layer)];
    return InfoOf(layer, p.Next, p.NextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].Next >= 0;
}

bool Animator::HasState(int layer, std::int32_t stateHash) const {
    return _playing != nullptr && _playing->FindState(layer, stateHash) >= 0;
}

std::span<const std::shared_ptr<const AnimationClip>> Animator::Clips() const {
    if (_controller.Asset == nullptr) {
        return {};
    }
    return _controller.Asset->Clips();
}

void Animator::Awake() {
    Sync();
}

void Animator::OnEnable() {
    Sync();
    // What moved the targets while the animator was off is overwritten by its next pose.
    for (LayerPlayback& p : _layers) {
        p.Written = false;
    }
    Animation::Of(GetWorld()).Add(*this);
}

// Playback state is kept, so enabling again resumes at the same state and time unless the
// controller changed.
void Animator::OnDisable() {
    if (_module != nullptr) {
        _module->Remove(*this);
    }
}

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("_controller", _controller);
}

// Looping time keeps its fraction, and floor makes that work below zero too: 2.25 gives 0.25 and
// -0.25 gives 0.75. Other clips clamp to 0..1. A negative state speed then mirrors the result:
// 0.25 becomes 0.75, which in a 2 s clip is 1.5 s.
float Animator::ClipTime(int layer, int state, float normalizedTime) const {
    const AnimatorState& s =
        _playing->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(state)];
    if (s.Clip < 0) {
        return 0.0f;
    }
    const AnimationClip& clip = *_playing->Clips()[static_cast<std::size_t>(s.Clip)];
    float f =
        clip.Loop() ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    if (s.Speed < 0.0f) {
        f = 1.0f - f;
    }
    return f * clip.Length();
}

// An empty list holds, so a transition with neither conditions nor an exit time fires on the first
// advance that tests it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.Conditions) {
        if ((_parameters[static_cast<std::size_t>(c.ParameterIndex)] != 0) != c.Value) {
            return false;
        }
    }
    return true;
}

void Animator::AdvanceLayer(int layer, float step) {
    const AnimatorLayer& l = _playing->Layers()[static_cast<std::size_t>(layer)];
    LayerPlayback& p = _layers[static_cast<std::size_t>(layer)];
    // Normalized units per second: state speed 2 on a 4 s clip gives 0.5, so a step of 0.1 adds
    // 0.05. The sign is dropped because ClipTime handles backward states; the division relies on
    // clip lengths above 0.
    auto rate = [&](int state) {
        const AnimatorState& s = l.States[static_cast<std::size_t>(state)];
        const float length =
            s.Clip >= 0 ? _playing->Clips()[static_cast<std::size_t>(s.Clip)]->Length() : EmptyStateLength;
        return std::abs(s.Speed) / length;
    };
    const float before = p.Time;
    p.Time += step * rate(p.State);
    if (p.Next >= 0) {
        // Both states run during a cross-fade; nothing interrupts it.
        p.NextTime += step * rate(p.Next);
        // abs lets a cross-fade finish while the animator runs backwards. step carries the
        // animator's speed, so speed 2 ends a 0.4 s fade after 0.2 s, and speed 0 holds it.
        p.Elapsed += std::abs(step);
        if (p.Elapsed >= p.Duration) {
            p.State = p.Next;
            p.Time = p.NextTime;
            p.Next = -1;
        }
        return;
    }
    const AnimatorState& current = l.States[static_cast<std::size_t>(p.State)];
    const bool loop = current.Clip >= 0 && _playing->Clips()[static_cast<std::size_t>(current.Clip)]->Loop();
    // List order is priority: the first transition that may fire is taken and the break skips the
    // rest.
    for (const AnimatorTransition& t : current.Transitions) {
        if (!ConditionsHold(t) || (t.HasExitTime && !ExitReached(t.ExitTime, before, p.Time, loop))) {
            continue;
        }
        // An instant switch shows Offset in this Tick's pose. A cross-fade starts at weight 0, so
        // this Tick still shows the source state.
        if (t.Duration <= 0.0f) {
            p.State = t.Destination;
            p.Time = t.Offset;
        } else {
            p.Next = t.Destination;
            p.NextTime = t.Offset;
            p.Elapsed = 0.0f;
            p.Duration = t.Duration;
        }
        break;
    }
}

void Animator::Tick(float deltaTime) {
    Sync();
    if (_playing == nullptr) {
        return;
    }
    if (_bindingsDirty) {
        Bind();
        for (LayerPlayback& p : _layers) {
            p.Written = false;
        }
    }
    const float step = deltaTime * _speed;
    for (int i = 0; i < LayerCount(); ++i) {
        LayerPlayback& p = _layers[static_cast<std::size_t>(i)];
        // A held layer skips the whole advance for one Tick, transition tests included.
        if (p.Hold) {
            p.Hold = false;
        } else {
            AdvanceLayer(i, step);
        }
    }
    // Layers write in order: a later layer overrides what an earlier one animates.
    // A layer whose pose is the one it wrote last (a layer at rest) does not sample its curves
    // again; writing the same values again changes nothing (a transform ignores such a write, so
    // its stamp stays), and puts back what something else moved meanwhile, as every frame does.
    for (int i = 0; i < LayerCount() && i < static_cast<int>(_bound.size()); ++i) {
        LayerPlayback& p = _layers[static_cast<std::size_t>(i)];
        // Share of the destination: 0.1 s into a 0.4 s fade gives 0.25. Outside a cross-fade
        // weight and nextTime are fixed at 0, so leftover fade values cannot make a resting layer
        // look changed.
        const float weight =
            p.Next >= 0 && p.Duration > 0.0f ? std::clamp(p.Elapsed / p.Duration, 0.0f, 1.0f) : 0.0f;
        const float time = ClipTime(i, p.State, p.Time);
        const float nextTime = p.Next >= 0 ? ClipTime(i, p.Next, p.NextTime) : 0.0f;
        // Compares clip seconds, not normalized time, so a clip that has run past its end without
        // looping counts as at rest although p.Time keeps growing.
        const bool same = p.Written && p.WrittenState == p.State && p.WrittenNext == p.Next &&
                          SameBits(p.WrittenTime, time) && SameBits(p.WrittenNextTime, nextTime) &&
                          SameBits(p.WrittenWeight, weight);
        Internal::WriteLayerPose(_bound[static_cast<std::size_t>(i)], p.State, time, p.Next, nextTime, weight,
                                 !same);
        p.Written = true;
        p.WrittenState = p.State;
        p.WrittenNext = p.Next;
        p.WrittenTime = time;
        p.WrittenNextTime = nextTime;
        p.WrittenWeight = weight;
    }
}

}  // namespace Engine
