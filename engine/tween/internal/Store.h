#pragma once
// The tween store: every tween and sequence of one world lives here as a Node in chunks that never
// move, so a node stays put while user code (a setter, a completion callback) creates more tweens
// in the middle of a pass. Handles name a node by slot index and generation.
//
// One pass per frame walks the flat list of root nodes (tweens and sequences not held by a
// sequence); a sequence drives its children itself. Nodes are only freed at the end of a pass, so
// kills from inside the pass merely mark nodes.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Trackable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Engine::Tween::Internal {

enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    Rotation,       // quaternion slerp, world
    LocalRotation,  // quaternion slerp, local
    RotationEuler,  // Euler angles component-wise, world
    LocalRotationEuler,
    LocalScale,
    Jump,
    Generic,
    Sequence,
};

// What a node needs only now and then: kept out of line so that the nodes the pass walks stay small.
struct Cold {
    std::function<void()> OnComplete;
    std::shared_ptr<const Curve> EaseCurve;
    std::function<Vec4()> Get;
    std::function<void(const Vec4&)> Set;
};

struct Node {
    // Identity.
    std::uint32_t Index = 0;
    std::uint32_t Generation = 1;
    Kind Type = Kind::Generic;
    Ease EaseType = DefaultEase;
    UpdateTime Clock = UpdateTime::Scaled;
    bool InUse = false;

    // State.
    bool Started = false;   // the delay is over and the node has begun (in this loop of its parent)
    bool FromRead = false;  // start values read: once, at the very first start
    bool Completed = false;
    bool Killed = false;
    bool HasTarget = false;
    bool HasLink = false;
    bool Snap = false;

    // Timing, in seconds. Elapsed counts from the node's placement, delay included.
    float Delay = 0.0f;
    float Duration = 0.0f;  // one loop; for a sequence, the span of its children and intervals
    float Elapsed = 0.0f;
    int Loops = 1;  // InfiniteLoops for no end
    int LoopIndex = 0;

    // Values. Rotations keep their quaternion in xyzw; Euler angles, positions and scales use xyz.
    Vec4 From{0.0f};
    Vec4 To{0.0f};
    float JumpHeight = 0.0f;

    Handle Target;  // the object whose transform is tweened, or the trackable of a generic target
    Handle Link;    // dies silently with this trackable
    Transform* TargetTransform = nullptr;
    const Curve* EaseCurve = nullptr;
    std::unique_ptr<Cold> Extra;

    // Sequences.
    Node* Parent = nullptr;
    float InsertTime = 0.0f;      // where this node starts in its parent's timeline
    std::vector<Node*> Children;  // sorted by InsertTime, then by the order they were added
    float LastAddedTime = 0.0f;   // where the most recent Append / Join / Insert / interval began
    float IntervalsEnd = 0.0f;    // how far appended intervals reach

    bool Alive() const { return InUse && !Killed && !Completed; }
    Cold& GetCold() {
        if (!Extra) {
            Extra = std::make_unique<Cold>();
        }
        return *Extra;
    }
};

class Store {
public:
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A new running root node (not started yet: it starts in the next pass).
    Node& Create(Kind kind, float duration);
    // The live node named by index and generation, or nullptr once it has completed or been killed.
    Node* Find(std::uint32_t index, std::uint32_t generation);
    // The node by index and generation even if it has finished, as long as its slot is not reused.
    Node* FindAny(std::uint32_t index, std::uint32_t generation);

    // Ends a node and everything it holds, without completing: no callback, values stay.
    void Kill(Node& node);
    void KillAll();

    // Sequence building; each returns false (and logs why) when refused.
    bool Add(Node& sequence, Node& child, float atTime);
    void AddInterval(Node& sequence, float seconds);
    // After a change of a child's delay or loops: the spans of its sequences follow.
    void Respan(Node& node);

    void Advance(float scaledDelta, float unscaledDelta);
    std::size_t RunningCount() const;
    bool IsAdvancing() const { return _advancing; }

private:
    // 256 nodes a chunk (43 KB): the game has 20 to 40 tweens at most at once, and a chunk of 1024
    // held 172 KB for them. Smaller chunks made 10,000 sequences a few per cent slower to create.
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

    Node& At(std::uint32_t index) { return _chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
    void Goto(Node& node, float time);
    void ReadStart(Node& node);
    void Apply(Node& node, float local);
    void RenderSequence(Node& sequence, float local);
    void ResetForLoop(Node& node);
    bool LinksAlive(const Node& node) const;
    void Finish(Node& node);
    void Free(Node& node);
    void Compact();

    std::vector<std::unique_ptr<Node[]>> _chunks;
    std::uint32_t _nextIndex = 0;
    std::vector<std::uint32_t> _free;
    std::vector<Node*> _roots;
    bool _advancing = false;
    bool _needsCompaction = false;
};

// Respan for a sequence: the latest end of its children and intervals.
float SpanOf(const Node& sequence);
// A child's end in its parent's timeline: insert time, delay and every loop.
float EndOf(const Node& child);

}  // namespace Engine::Tween::Internal
