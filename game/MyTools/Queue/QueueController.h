#pragma once
// A queue of places, as at a counter: the places are authored objects, the first is the front.
// A newcomer reserves the first free place (GetFreePositionQueue), is sent there by the caller and
// then added (AddInQueue); GetItem takes out the front entry and moves everyone behind it up to
// the next free place ahead, one Move each. A place authored busy is never reserved and is jumped
// over when the queue moves up. The controller only keeps the books; how an item walks is its own
// business.
//
//   if (queue.HasQueuePlace()) {
//       auto [position, index] = queue.GetFreePositionQueue();
//       cube.Move(position);
//       queue.AddInQueue(cube, index);
//   }
//   if (auto front = queue.GetItem()) { ... front->Item ... }

#include "MyTools/Queue/DataQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <optional>
#include <utility>
#include <vector>

namespace MyTools::Queue {

class QueueController final : public Engine::Component {
public:
    struct PositionQueue {
        Engine::Ref<Engine::SceneObject> Transform;  // marks the place; its world position counts
        bool IsBusy = false;                         // reserved or held; may be authored true

        void VisitFields(Engine::FieldVisitor& v) {
            v.Field("Transform", Transform, Engine::Required);
            v.Field("IsBusy", IsBusy);
        }
    };

    // True while at least one place is free.
    bool HasQueuePlace() const;
    // Reserves the first free place and returns its position now and its index; (0, -1) and no
    // change when every place is busy.
    std::pair<Engine::Vec3, std::int32_t> GetFreePositionQueue();
    // Appends the item as holding indexPlace, a place GetFreePositionQueue returned (never -1).
    // Neither moves the item nor touches the places.
    void AddInQueue(Engine::Ref<IItemQueue> item, std::int32_t indexPlace);
    // Takes out the front entry (its IndexPlace still names the place it held), frees that place
    // and moves the rest up; nothing for an empty queue. The item itself is left where it is.
    std::optional<DataQueue> GetItem();

    const std::vector<PositionQueue>& Places() const { return _positionQueue; }
    void SetPlaces(std::vector<PositionQueue> places) { _positionQueue = std::move(places); }
    const std::vector<DataQueue>& Items() const { return _queueItems; }

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void ReplaceQueue(std::size_t indexItem, std::size_t indexQueue);
    Engine::Vec3 PlacePosition(std::size_t index) const;

    std::vector<PositionQueue> _positionQueue;
    std::vector<DataQueue> _queueItems;
};

}  // namespace MyTools::Queue
