/*
 * Keeps two lists in step: the places with their busy flags, and the waiting entries in order of
 * arrival, each naming its place by index. Reserving sets a flag before any entry exists, so the
 * caller must follow GetFreePositionQueue with AddInQueue. GetItem clears the front's flag and
 * lets ReplaceQueue close the gap.
 */
#include "MyTools/Queue/QueueController.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

namespace MyTools::Queue {

void QueueController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_positionQueue", _positionQueue);
}

bool QueueController::HasQueuePlace() const {
    return std::any_of(_positionQueue.begin(), _positionQueue.end(),
                       [](const PositionQueue& p) { return !p.IsBusy; });
}

Engine::Vec3 QueueController::PlacePosition(std::size_t index) const {
    return _positionQueue[index].Transform->GetTransform().Position();
}

std::pair<Engine::Vec3, std::int32_t> QueueController::GetFreePositionQueue() {
    for (std::size_t i = 0; i < _positionQueue.size(); ++i) {
        if (!_positionQueue[i].IsBusy) {
            _positionQueue[i].IsBusy = true;
            return {PlacePosition(i), static_cast<std::int32_t>(i)};
        }
    }
    return {Engine::Vec3(0.0f), -1};
}

void QueueController::AddInQueue(Engine::Ref<IItemQueue> item, std::int32_t indexPlace) {
    assert(indexPlace >= 0 && static_cast<std::size_t>(indexPlace) < _positionQueue.size() &&
           "AddInQueue takes a place index that GetFreePositionQueue returned");
    // The index is stored as given, and ReplaceQueue later uses it directly to free the old place.
    _queueItems.emplace_back(std::move(item), indexPlace);
}

std::optional<DataQueue> QueueController::GetItem() {
    if (_queueItems.empty()) {
        return std::nullopt;
    }
    // A copy, because the erase below shifts the entries and a reference would then name the next
    // one.
    DataQueue front = _queueItems.front();
    if (front.IndexPlace >= 0 && static_cast<std::size_t>(front.IndexPlace) < _positionQueue.size()) {
        _positionQueue[static_cast<std::size_t>(front.IndexPlace)].IsBusy = false;
    }
    _queueItems.erase(_queueItems.begin());
    ReplaceQueue(0, 0);
    return front;
}

// Walks the entries in order, giving each the first free place from indexQueue on. Say place 1 is
// authored busy and A, B, C hold 0, 2, 3: once A is out, B goes to 0 and frees 2, the search
// resumes at 1, skips it, and C goes to 2.
void QueueController::ReplaceQueue(std::size_t indexItem, std::size_t indexQueue) {
    for (std::size_t i = indexItem; i < _queueItems.size(); ++i) {
        if (indexQueue >= _positionQueue.size()) {
            return;
        }
        std::size_t found = indexQueue;
        while (found < _positionQueue.size() && _positionQueue[found].IsBusy) {
            ++found;
        }
        if (found >= _positionQueue.size()) {
            return;
        }
        DataQueue& entry = _queueItems[i];
        // An item destroyed while it waits is still booked on its place until it is taken out;
        // there is just nobody to tell to walk.
        if (IItemQueue* item = entry.Item.Get()) {
            item->Move(PlacePosition(found));
        }
        // The old place is freed before the next entry is looked at, since that entry may move
        // into it.
        _positionQueue[static_cast<std::size_t>(entry.IndexPlace)].IsBusy = false;
        entry.IndexPlace = static_cast<std::int32_t>(found);
        _positionQueue[found].IsBusy = true;
        indexQueue = found + 1;
    }
}

}  // namespace MyTools::Queue
