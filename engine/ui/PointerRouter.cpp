/*
 * Each Input phase turns the frame's touches into handler calls. When a finger comes down, HitTest
 * finds the topmost element, and a Press stores that element with the nearest objects that answer
 * presses and drags. Later moves and the release go to those stored objects wherever the finger is
 * by then; only the click tests the screen again. Handlers are looked up anew on the stored object
 * for each event, so one disabled in mid-press gets no more calls. The Press is erased once its
 * finger lifts or is cancelled.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace Engine {

namespace {

// Returns the object that carries the handler, not the handler itself, so a Press can hold it in a
// Ref. The handler interfaces do not derive from Component, hence the dynamic_cast on each
// component. A disabled handler is passed over and the walk goes on to the parent.
template <class T>
SceneObject* NearestWith(SceneObject* o) {
    for (; o != nullptr; o = o->ParentObject()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (dynamic_cast<T*>(&c) != nullptr && c.IsActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

template <class T>
T* HandlerOn(SceneObject* o) {
    if (o == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        Component& c = o->ComponentAt(i);
        if (auto* h = dynamic_cast<T*>(&c); h != nullptr && c.IsActiveAndEnabled()) {
            return h;
        }
    }
    return nullptr;
}

// Only whether the element is willing to take touches; Collect tests the point against its
// rectangle.
bool TakesTouches(const SceneObject& o) {
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>();
        g != nullptr && g->IsActiveAndEnabled() && g->CatchesTouches()) {
        return true;
    }
    for (const Graphic* g : o.GetComponents<Graphic>()) {
        if (g->IsActiveAndEnabled() && g->TouchTarget()) {
            return true;
        }
    }
    return false;
}

// A graphic that takes touches: a panel, an image, a label. A group alone draws nothing.
bool ShowsSomething(const SceneObject& o) {
    for (const Graphic* g : o.GetComponents<Graphic>()) {
        if (g->IsActiveAndEnabled() && g->TouchTarget()) {
            return true;
        }
    }
    return false;
}

// Depth-first in drawing order; the last element hit is the topmost. A group that does not catch
// touches shuts its whole subtree.
void Collect(SceneObject& o, Vec2 screen, SceneObject*& topmost) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    // A disabled group does not shut its subtree; only an enabled one that does not catch touches
    // does.
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>();
        g != nullptr && g->IsActiveAndEnabled() && !g->CatchesTouches()) {
        return;
    }
    // Overwrites instead of stopping, because what is visited later is drawn on top: for a panel
    // with a button under the point, the panel is stored first and then replaced by the button.
    // Children are visited even when the point misses their parent, so one that sticks out of its
    // parent can still be hit.
    if (const UiRect* r = o.GetComponent<UiRect>();
        r != nullptr && TakesTouches(o) && r->ContainsScreenPoint(screen)) {
        topmost = &o;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Collect(o.ChildAt(i), screen, topmost);
    }
}

void CollectCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    if (Canvas* c = o.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
        out.push_back(c);
        return;  // a canvas inside a canvas is part of the outer one's tree
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        CollectCanvases(o.ChildAt(i), out);
    }
}

}  // namespace

// The callback captures this, so the router must stay at one address for its whole life; the
// deleted copy operations keep it so.
PointerRouter::PointerRouter(World& world, std::shared_ptr<IPointerSource> source)
    : _world(&world), _source(std::move(source)) {
    assert(_source != nullptr && "the pointer router needs a source of touches");
    _callback = world.AddPhaseCallback(FramePhase::Input, [this] { Route(); });
}

PointerRouter& PointerRouter::InstallForInput(World& world) {
    Input::Of(world);
    return world.AddModule(
        std::make_unique<PointerRouter>(world, std::make_shared<InputPointerSource>(world)));
}

// Without this the world would go on calling Route on a destroyed router. The world has to be
// alive here.
PointerRouter::~PointerRouter() {
    _world->RemoveCallback(_callback);
}

SceneObject* PointerRouter::HitTest(Vec2 screen) const {
    std::vector<Canvas*> canvases;
    for (std::size_t s = 0; s < _world->SceneCount(); ++s) {
        Scene& scene = _world->SceneAt(s);
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            CollectCanvases(scene.RootAt(i), canvases);
        }
    }
    // Highest sort order first; on a tie the canvas made later draws on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    // The sort is ascending and the walk goes backwards: canvases A, B, C with orders 0, 5, 5 are
    // tried as C, B, A. The first canvas with a hit ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->Refresh();
        SceneObject* topmost = nullptr;
        Collect((*it)->GetObject(), screen, topmost);
        if (topmost != nullptr) {
            return topmost;
        }
    }
    return nullptr;
}

// The pointer leads into _presses, so it must not be used after a press is added or erased.
PointerRouter::Press* PointerRouter::Find(int fingerId) {
    const auto it = std::find_if(_presses.begin(), _presses.end(),
                                 [&](const Press& p) { return p.FingerId == fingerId; });
    return it != _presses.end() ? &*it : nullptr;
}

// True only while the press is held, and also for a bare group that catches touches, which
// WasTapTakenByUi leaves out.
bool PointerRouter::IsFingerOverUi(int fingerId) const {
    return std::any_of(_presses.begin(), _presses.end(),
                       [&](const Press& p) { return p.FingerId == fingerId && p.Hit; });
}

bool PointerRouter::WasTapTakenByUi(int fingerId) const {
    return std::find(_tapsTakenByUi.begin(), _tapsTakenByUi.end(), fingerId) != _tapsTakenByUi.end();
}

void PointerRouter::Route() {
    _tapsTakenByUi.clear();
    for (const PointerTouch& t : _source->Touches()) {
        // A handler that throws loses its own event; the other touches of the frame go on.
        try {
            Press* p = Find(t.FingerId);
            switch (t.Phase) {
                case PointerPhase::Began:
                    if (p != nullptr) {
                        Released(*p, t, true);
                    }
                    Began(t);
                    break;
                case PointerPhase::Moved:
                case PointerPhase::Stationary:
                    if (p != nullptr) {
                        Moved(*p, t);
                    }
                    break;
                case PointerPhase::Ended:
                case PointerPhase::Cancelled:
                    if (p != nullptr) {
                        Released(*p, t, t.Phase == PointerPhase::Cancelled);
                    }
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("UI pointer handler failed: {}", e.what());
        }
        // Outside the try block, so a press is dropped even when its handler threw. TakenByUi has
        // to be read before the erase.
        if (t.Phase == PointerPhase::Ended || t.Phase == PointerPhase::Cancelled) {
            if (const Press* p = Find(t.FingerId); p != nullptr && p->TakenByUi) {
                _tapsTakenByUi.push_back(t.FingerId);
            }
            std::erase_if(_presses, [&](const Press& p) { return p.FingerId == t.FingerId; });
        }
    }
}

void PointerRouter::Began(const PointerTouch& t) {
    Press p;
    p.FingerId = t.FingerId;
    p.PressPosition = p.LastPosition = t.Position;
    SceneObject* hit = HitTest(t.Position);
    p.Hit.Reset(hit);
    p.Handler.Reset(NearestWith<IPointerHandler>(hit));
    p.Dragger.Reset(NearestWith<IDragHandler>(hit));
    // A group that catches touches but has no graphic and no handler on itself or above gives a
    // hit with TakenByUi false.
    p.TakenByUi = hit != nullptr && (p.Handler || p.Dragger || ShowsSomething(*hit));
    // Stored before the handler runs, so IsFingerOverUi already answers true inside OnPointerDown,
    // and a throwing handler does not lose the press.
    _presses.push_back(p);
    if (auto* h = HandlerOn<IPointerHandler>(p.Handler.Get())) {
        h->OnPointerDown({t.FingerId, t.Position, t.Position, Vec2(0.0f)});
    }
}

void PointerRouter::Moved(Press& p, const PointerTouch& t) {
    const PointerEvent e{t.FingerId, t.Position, p.PressPosition, t.Position - p.LastPosition};
    // Updated even when there is no dragger, so the next Delta covers one step only.
    p.LastPosition = t.Position;
    auto* dragger = HandlerOn<IDragHandler>(p.Dragger.Get());
    if (dragger == nullptr) {
        return;
    }
    // Measured from the press point, not from the last event: pressed at (100, 100) and now at
    // (106, 108) gives a length of 10, which starts the drag. OnBeginDrag gets the whole (6, 8) as
    // its Delta, so OnDrag is not called for the same touch.
    if (!p.Dragging && glm::length(t.Position - p.PressPosition) >= DragThreshold) {
        p.Dragging = true;
        dragger->OnBeginDrag({t.FingerId, t.Position, p.PressPosition, t.Position - p.PressPosition});
        return;
    }
    if (p.Dragging && e.Delta != Vec2(0.0f)) {
        dragger->OnDrag(e);
    }
}

void PointerRouter::Released(Press& p, const PointerTouch& t, bool cancelled) {
    const PointerEvent e{t.FingerId, t.Position, p.PressPosition, t.Position - p.LastPosition};
    // The last movement is delivered before the drag ends, so the dragger does not stop short of
    // the release point. A cancelled touch ends its drag in the same way.
    if (p.Dragging) {
        if (auto* dragger = HandlerOn<IDragHandler>(p.Dragger.Get())) {
            if (e.Delta != Vec2(0.0f)) {
                dragger->OnDrag(e);
            }
            dragger->OnEndDrag(e);
        }
    }
    // OnPointerUp follows a drag or a cancel too, so a button can leave its pressed state; only
    // the click is held back.
    auto* handler = HandlerOn<IPointerHandler>(p.Handler.Get());
    if (handler == nullptr) {
        return;
    }
    handler->OnPointerUp(e);
    // A click needs the release over the same element that was pressed, and no drag between.
    if (!cancelled && !p.Dragging && NearestWith<IPointerHandler>(HitTest(t.Position)) == p.Handler.Get()) {
        handler->OnPointerClick(e);
    }
}

}  // namespace Engine
