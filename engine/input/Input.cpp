/*
 * Collects pointer events in a queue and turns them into touches once per frame. Host calls append
 * to the queue directly, while scripted events wait in a list sorted by frame until BeginFrame
 * moves the due ones over. BeginFrame then drops the touches lifted last frame, applies the queue
 * in order and works out phases and deltas. Events that would hide a phase go back into the queue
 * for the next frame.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

namespace Engine {

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    // Reached only by a value outside the enum.
    return "?";
}

Input& Input::Of(World& world) {
    if (Input* input = world.FindModule<Input>()) {
        return *input;
    }
    return world.AddModule(std::make_unique<Input>(world));
}

Input::Input(World& world) : _world(world) {
    // The callback holds this, so the destructor has to remove it.
    _callback =
        world.AddPhaseCallback(FramePhase::Input, [this] { BeginFrame(_world.GetTime().FrameCount()); });
}

Input::~Input() {
    _world.RemoveCallback(_callback);
}

const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "touch index out of range; check TouchCount() first");
    // With asserts compiled out, a bad index still throws instead of reading past the list.
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    }
    return _touches[static_cast<std::size_t>(index)];
}

// A finger lifted this frame is still found, as Ended or Cancelled. The pointer goes stale when
// the next BeginFrame changes the list.
const Touch* Input::FindTouch(std::int32_t fingerId) const {
    for (const Touch& t : _touches) {
        if (t.FingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

Touch* Input::Find(std::int32_t fingerId) {
    return const_cast<Touch*>(std::as_const(*this).FindTouch(fingerId));
}

void Input::PointerDown(std::int32_t fingerId, Vec2 position) {
    Queue(EventKind::Down, fingerId, position);
}
void Input::PointerMove(std::int32_t fingerId, Vec2 position) {
    Queue(EventKind::Move, fingerId, position);
}
void Input::PointerUp(std::int32_t fingerId, Vec2 position) {
    Queue(EventKind::Up, fingerId, position);
}
void Input::PointerCancel(std::int32_t fingerId) {
    // The empty position is never read: a cancelled touch stays where it last was.
    Queue(EventKind::Cancel, fingerId, {});
}

void Input::Queue(EventKind kind, std::int32_t fingerId, Vec2 position) {
    _pending.push_back({kind, fingerId, position});
}

void Input::ScriptPress(std::uint64_t frame, Vec2 position, std::int32_t fingerId) {
    Script(frame, EventKind::Down, fingerId, position);
}
void Input::ScriptMove(std::uint64_t frame, Vec2 position, std::int32_t fingerId) {
    Script(frame, EventKind::Move, fingerId, position);
}
void Input::ScriptRelease(std::uint64_t frame, Vec2 position, std::int32_t fingerId) {
    Script(frame, EventKind::Up, fingerId, position);
}
void Input::ScriptCancel(std::uint64_t frame, std::int32_t fingerId) {
    Script(frame, EventKind::Cancel, fingerId, {});
}
void Input::ScriptTap(std::uint64_t frame, Vec2 position, std::int32_t fingerId) {
    ScriptPress(frame, position, fingerId);
    ScriptRelease(frame + 1, position, fingerId);
}

void Input::Script(std::uint64_t frame, EventKind kind, std::int32_t fingerId, Vec2 position) {
    // Insert after every event of the same or an earlier frame: same-frame events keep the
    // order they were scripted in.
    const auto at = std::upper_bound(_script.begin(), _script.end(), frame,
                                     [](std::uint64_t f, const ScriptedEvent& e) { return f < e.Frame; });
    // With events at frames 3, 5, 5 and 8, a new one for frame 5 lands just before the 8.
    _script.insert(at, {frame, {kind, fingerId, position}});
}

// Touches vanish without an Ended or Cancelled phase, and events held back for the next frame go
// too.
void Input::Reset() {
    _touches.clear();
    _pending.clear();
}

void Input::BeginFrame(std::uint64_t frame) {
    // Last frame's lifted fingers are gone now; the rest start the frame standing still.
    std::erase_if(_touches, [](const Touch& t) {
        return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Cancelled;
    });
    // Runs parallel to _touches: entry i is where touch i stood at the start of the frame. It is
    // filled after the erase and grows with each new touch, or the deltas below would pair the
    // wrong fingers.
    std::vector<Vec2> previous;
    previous.reserve(_touches.size());
    for (Touch& t : _touches) {
        previous.push_back(t.Position);
        t.Phase = TouchPhase::Stationary;
    }

    auto due = _script.begin();
    // The list is sorted, so the first later frame ends the search. Due events queue behind those
    // already pending.
    while (due != _script.end() && due->Frame <= frame) {
        _pending.push_back(due->Event);
        ++due;
    }
    _script.erase(_script.begin(), due);

    // A finger whose touch already began or ended this frame keeps its later events for the
    // next frame, so every phase is seen once. Other fingers' events still apply.
    std::vector<std::int32_t> heldFingers;
    std::deque<PointerEvent> held;
    while (!_pending.empty()) {
        const PointerEvent e = _pending.front();
        _pending.pop_front();
        // Once one event of a finger is held, all its later ones must follow, or a move could
        // overtake its own press.
        if (std::find(heldFingers.begin(), heldFingers.end(), e.FingerId) != heldFingers.end()) {
            held.push_back(e);
            continue;
        }
        Touch* touch = Find(e.FingerId);
        const bool liftedThisFrame =
            touch != nullptr && (touch->Phase == TouchPhase::Ended || touch->Phase == TouchPhase::Cancelled);
        switch (e.Kind) {
            case EventKind::Down:
                // Up then Down in one frame: the touch shows Ended now, and the press waits to
                // become Began next frame.
                if (liftedThisFrame) {
                    heldFingers.push_back(e.FingerId);
                    held.push_back(e);
                } else if (touch == nullptr) {
                    _touches.push_back({e.FingerId, 0, e.Position, Vec2(0.0f), TouchPhase::Began});
                    previous.push_back(e.Position);
                } else {
                    // A second press of a finger already down (a lost release): treat as a move.
                    touch->Position = e.Position;
                }
                break;
            case EventKind::Move:
                if (touch != nullptr && !liftedThisFrame) {
                    touch->Position = e.Position;
                }
                break;
            case EventKind::Up:
            case EventKind::Cancel:
                if (touch == nullptr || liftedThisFrame) {
                    break;  // a release of a finger we never saw go down
                }
                // Down and Up both queued before frame 7: Began shows on 7, the release is held
                // and gives Ended on 8.
                if (touch->Phase == TouchPhase::Began) {
                    heldFingers.push_back(e.FingerId);
                    held.push_back(e);
                    break;
                }
                if (e.Kind == EventKind::Up) {
                    touch->Position = e.Position;
                    touch->Phase = TouchPhase::Ended;
                } else {
                    touch->Phase = TouchPhase::Cancelled;
                }
                break;
        }
    }
    // Held events come first next frame, ahead of whatever is queued in the meantime.
    _pending = std::move(held);

    for (std::size_t i = 0; i < _touches.size(); ++i) {
        Touch& t = _touches[i];
        // Renumbered each frame, since removing lifted touches shifts the rest; FingerId is what
        // stays the same.
        t.Index = static_cast<std::int32_t>(i);
        // Several moves add up to one delta: from (100, 200) by way of (110, 200) to (120, 205)
        // gives (20, 5).
        t.DeltaPosition = t.Phase == TouchPhase::Began ? Vec2(0.0f) : t.Position - previous[i];
        // Only Stationary is raised to Moved, so Began, Ended and Cancelled survive. A finger that
        // moved and came back within the frame stays Stationary.
        if (t.Phase == TouchPhase::Stationary && t.DeltaPosition != Vec2(0.0f)) {
            t.Phase = TouchPhase::Moved;
        }
    }
}

}  // namespace Engine
