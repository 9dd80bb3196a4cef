#pragma once
// The queue demo: while the queue on its own object has a free place, a cube is made at the spawn
// point every second, reserves the first free place and walks there; 7 seconds after it was made
// it is taken out of the queue (whoever is at the front then) and destroyed, and the cubes behind
// move up. While the queue is full the clock stands still.

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace MyTools::Queue {
class QueueController;
}

namespace MyTools::Queue::Example {

class QueueTest final : public Engine::Component {
public:
    static constexpr float SpawnEvery = 1.0f;  // seconds
    static constexpr float StayFor = 7.0f;     // seconds from spawn to taking the front out

    void Awake() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void SpawnCube();

    Engine::AssetRef<Engine::Template> _prefabCube;
    Engine::Ref<Engine::SceneObject> _spawnPosition;
    Engine::Ref<QueueController> _queueController;
    float _time = 0.0f;
};

}  // namespace MyTools::Queue::Example
