#pragma once
// Input: this frame's touches. A world module, updated in FramePhase::Input from pointer events
// queued since the last frame: the host's (SDL fingers, the mouse as finger 0, through
// SdlInputTranslator) and scripted ones for tests and automated play, which go through the same
// phase rules:
//   Began on the frame a finger goes down; Moved on a frame it moved; Stationary otherwise;
//   Ended (or Cancelled) on the frame it is lifted; removed the frame after.
// A finger that goes down and up between two frames still shows Began on one frame and Ended on
// the next, so no tap is lost; the same holds for lifting and pressing again.

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Engine {

class World;

class Input {
public:
    // The world's input, added (and hooked into FramePhase::Input) the first time it is asked for.
    static Input& Of(World& world);

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // index in 0 .. TouchCount() - 1.
    const Touch& GetTouch(int index) const;
    // The touch of a finger, or nullptr when that finger is not down this frame.
    const Touch* FindTouch(std::int32_t fingerId) const;

    // Pointer events, applied at the next Input phase in the order they arrived.
    void PointerDown(std::int32_t fingerId, Vec2 position);
    void PointerMove(std::int32_t fingerId, Vec2 position);
    void PointerUp(std::int32_t fingerId, Vec2 position);
    void PointerCancel(std::int32_t fingerId);

    // Scripted pointer events, applied in the Input phase of the frame whose Time::FrameCount()
    // equals frame (a frame already past applies at the next Input phase).
    void ScriptPress(std::uint64_t frame, Vec2 position, std::int32_t fingerId = 0);
    void ScriptMove(std::uint64_t frame, Vec2 position, std::int32_t fingerId = 0);
    void ScriptRelease(std::uint64_t frame, Vec2 position, std::int32_t fingerId = 0);
    void ScriptCancel(std::uint64_t frame, std::int32_t fingerId = 0);
    // Press on frame, release at the same point on the next frame.
    void ScriptTap(std::uint64_t frame, Vec2 position, std::int32_t fingerId = 0);
    std::size_t ScriptedEventCount() const { return _script.size(); }
    void ClearScript() { _script.clear(); }

    // Drops every touch and every platform event not yet applied (a level reload, the app losing
    // focus). Scripted touches of later frames stay scheduled; ClearScript drops those.
    void Reset();

    // Runs the phase rules on the queued events; the Input phase calls it.
    void BeginFrame(std::uint64_t frame);

private:
    enum class EventKind : std::uint8_t { Down, Move, Up, Cancel };
    struct PointerEvent {
        EventKind Kind;
        std::int32_t FingerId;
        Vec2 Position;
    };
    struct ScriptedEvent {
        std::uint64_t Frame;
        PointerEvent Event;
    };

    void Queue(EventKind kind, std::int32_t fingerId, Vec2 position);
    void Script(std::uint64_t frame, EventKind kind, std::int32_t fingerId, Vec2 position);
    Touch* Find(std::int32_t fingerId);

    World& _world;
    std::uint64_t _callback = 0;
    std::vector<Touch> _touches;
    std::deque<PointerEvent> _pending;
    std::vector<ScriptedEvent> _script;  // kept in order of frame, then of scripting
};

}  // namespace Engine
