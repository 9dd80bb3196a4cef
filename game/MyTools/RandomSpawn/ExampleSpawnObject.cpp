/*
 * Turns button presses into short-lived copies of a template. Awake subscribes Spawn to the button
 * and OnDestroy takes it off again, so the button does not call an object that is gone. Each press
 * is independent: several copies can be alive at once, each with its own timer.
 */
#include "MyTools/RandomSpawn/ExampleSpawnObject.h"

#include "MyTools/RandomSpawn/RandomSpawnObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"

namespace MyTools::RandomSpawn {

void ExampleSpawnObject::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_prefab", _prefab, Engine::Required);
    v.Field("_button", _button, Engine::Required);
}

void ExampleSpawnObject::Awake() {
    // One callback for every press.
    _onFinish = [] { Engine::Log::Info("Finish spawn"); };
    if (Engine::Button* button = _button.Get()) {
        button->Click.Subscribe(this, &ExampleSpawnObject::Spawn);
    }
}

void ExampleSpawnObject::OnDestroy() {
    if (Engine::Button* button = _button.Get()) {
        button->Click.Unsubscribe(this, &ExampleSpawnObject::Spawn);
    }
}

void ExampleSpawnObject::Spawn() {
    Engine::SceneObject& copy = _prefab->Instantiate(GetWorld());
    copy.GetTransform().SetPosition(Engine::Vec3(0.0f));
    copy.GetTransform().SetRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* spawner = copy.GetComponent<RandomSpawnObject>()) {
        spawner->Spawn(Engine::Vec3(0.0f), Engine::Vec3(1.0f), _onFinish);
    } else {
        // Only logged: a copy without a spawner stays at the origin until the timer below removes
        // it.
        Engine::Log::Error("'{}' has no RandomSpawnObject on its root", _prefab.Address);
    }
    Engine::Ref<Engine::SceneObject> made = &copy;
    // Linked to the copy: once it is gone there is nothing left to destroy.
    Engine::Tween::TweenSystem::Of(GetWorld())
        .Sequence()
        .AppendInterval(LifeTime)
        .OnComplete([made] {
            if (Engine::SceneObject* c = made.Get()) {
                c->GetWorld()->Destroy(*c);
            }
        })
        .LinkTo(copy);
}

}  // namespace MyTools::RandomSpawn
