#pragma once
// PointerRouter: sends each touch to the topmost UI element that takes it. A world module that
// routes in the Input phase, after the touches of the frame have been read.
//
// Which element is hit: canvases from the highest SortOrder down, and within a canvas the element
// drawn last (children over parents, later siblings over earlier ones). An element takes a touch
// that lands on its rectangle if it is active and either carries a Graphic that is a touch target
// or a CanvasGroup that catches touches; inside a group that does not catch touches nothing takes
// any. The hit element then hands the touch to the nearest IPointerHandler / IDragHandler on
// itself or its parents; if there is none (a curtain, a plain panel) the touch stops there.
//
// The touches themselves are left alone: the game reads the same touches for its own taps.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

class PointerRouter {
public:
    static constexpr float DragThreshold = 10.0f;  // screen pixels

    // Routes the source's touches every frame from now on. The router keeps the source.
    PointerRouter(World& world, std::shared_ptr<IPointerSource> source);
    // The world's router fed by its Input module (added first if missing, so the touches are read
    // before they are routed in the same Input phase); the one the game runs with.
    static PointerRouter& InstallForInput(World& world);
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Routes the touches of this frame; called by the Input phase, callable by hand in tests.
    void Route();

    // The topmost element that takes a touch at this screen point, or nullptr.
    SceneObject* HitTest(Vec2 screen) const;
    // Whether the finger came down on UI (the game may ignore such taps if it wants).
    bool IsFingerOverUi(int fingerId) const;
    // Whether the finger lifted in this frame had come down on UI that shows something or answers
    // touches (a button, a panel, a curtain): such a tap belongs to the UI, and the game leaves it
    // alone. A bare group, like the see-through group of a full-screen HUD, does not count. Valid
    // from the Input phase to the end of the frame.
    bool WasTapTakenByUi(int fingerId) const;

private:
    struct Press {
        int FingerId = 0;
        Ref<SceneObject> Hit;
        Ref<SceneObject> Handler;  // carries the IPointerHandler, or empty
        Ref<SceneObject> Dragger;  // carries the IDragHandler, or empty
        Vec2 PressPosition{0.0f};
        Vec2 LastPosition{0.0f};
        bool Dragging = false;
        bool TakenByUi = false;  // came down on something that shows or answers
    };

    void Began(const PointerTouch& t);
    void Moved(Press& p, const PointerTouch& t);
    void Released(Press& p, const PointerTouch& t, bool cancelled);
    Press* Find(int fingerId);

    World* _world;
    std::shared_ptr<IPointerSource> _source;
    CallbackId _callback = 0;
    std::vector<Press> _presses;
    std::vector<int> _tapsTakenByUi;  // fingers lifted this frame whose press TakenByUi
};

}  // namespace Engine
