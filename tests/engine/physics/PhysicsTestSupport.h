#pragma once
// Small scene builders and a trigger recorder shared by the physics tests.

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTesting {

// One physics step per frame.
inline Testing::TestWorld MakeWorld() {
    return Testing::TestWorld(Engine::Time::FixedDeltaTime);
}

// Writes "Enter:Other", "Stay:Other", "Exit:Other" per hook, with the other collider's object name.
class TriggerLog final : public Engine::Component {
public:
    std::vector<std::string> Lines;
    std::vector<std::string>* Sink = nullptr;  // also written here, for objects a test destroys
    std::function<void(Engine::Collider&)> OnEnter;

    void OnTriggerEnter(Engine::Collider& other) override {
        Write("Enter:" + other.GetObject().Name());
        if (OnEnter) {
            OnEnter(other);
        }
    }
    void OnTriggerStay(Engine::Collider& other) override { Write("Stay:" + other.GetObject().Name()); }
    void OnTriggerExit(Engine::Collider& other) override { Write("Exit:" + other.GetObject().Name()); }
    void Write(const std::string& line) {
        Lines.push_back(line);
        if (Sink != nullptr) {
            Sink->push_back(line);
        }
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : Lines) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
};

inline Engine::SceneObject& Box(Engine::World& world, const std::string& name, Engine::Vec3 position,
                                Engine::Vec3 size, bool trigger) {
    Engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

// A static table: a 10 x 1 x 10 box whose top is at y = 0.
inline Engine::SceneObject& Table(Engine::World& world) {
    return Box(world, "Table", {0, -0.5f, 0}, {10, 1, 10}, false);
}

}  // namespace PhysicsTesting
