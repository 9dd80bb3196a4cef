/*
 * Feeds a queue with cubes on a timer and takes them out again after a fixed stay. Update checks
 * for a free place before it lets the clock run, and SpawnCube relies on that check when it
 * reserves a place.
 */
#include "MyTools/Queue/Example/QueueTest.h"

#include "MyTools/Queue/QueueController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace MyTools::Queue::Example {

void QueueTest::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_prefabCube", _prefabCube, Engine::Required);
    v.Field("_spawnPosition", _spawnPosition, Engine::Required);
}

void QueueTest::Awake() {
    _queueController = GetObject().GetComponent<QueueController>();
    if (!_queueController) {
        Engine::Log::Error("The queue demo '{}' has no QueueController on its object", GetObject().Name());
    }
}

void QueueTest::Update() {
    QueueController* queue = _queueController.Get();
    if (queue == nullptr || !queue->HasQueuePlace()) {
        return;
    }
    // Time counts only while a place is free. With three free places, cubes come at about 1, 2 and
    // 3 s; the first leaves at about 10 - 2 = 8 s, and the next comes about a second later.
    _time += GetWorld().GetTime().DeltaTime();
    if (_time < SpawnEvery) {
        return;
    }
    _time = 0.0f;
    SpawnCube();
}

void QueueTest::SpawnCube() {
    Engine::SceneObject& cube = _prefabCube->Instantiate(GetWorld());
    cube.GetTransform().SetPosition(_spawnPosition->GetTransform().Position());
    cube.GetTransform().SetRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* item = cube.GetComponent<IItemQueue>();
    // Checked before a place is reserved: a place taken for a cube that never joins the queue
    // would stay busy.
    if (item == nullptr) {
        Engine::Log::Error("The cube template '{}' has no queue item (CubeController) on its root",
                           _prefabCube.Address);
        GetWorld().Destroy(cube);
        return;
    }
    const auto [position, index] = _queueController->GetFreePositionQueue();
    item->Move(position);
    _queueController->AddInQueue(item, index);

    Engine::Ref<Engine::SceneObject> made = &cube;
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    // Linked to the demo, so that its callback never runs after the demo is gone.
    tweens.Sequence()
        .AppendInterval(StayFor)
        .OnComplete([this, made] {
            if (QueueController* queue = _queueController.Get()) {
                // Every cube stays equally long, so the front entry is normally this very cube. It
                // leaves the queue before it is destroyed, and the returned entry is not needed.
                queue->GetItem();
            }
            if (Engine::SceneObject* c = made.Get()) {
                GetWorld().Destroy(*c);
            }
        })
        .LinkTo(*this);
}

}  // namespace MyTools::Queue::Example
