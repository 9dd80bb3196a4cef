#pragma once
// The random spawner's demo: each press of _button makes a copy of _prefab at the world origin
// that hops out towards a ring around (1, 1, 1), writes "Finish spawn" to the log when it lands,
// and is destroyed 5 seconds after the press.

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <functional>

namespace Engine {
class Button;
}

namespace MyTools::RandomSpawn {

class ExampleSpawnObject final : public Engine::Component {
public:
    static constexpr float LifeTime = 5.0f;  // seconds from the press to the copy's end

    void Spawn();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::AssetRef<Engine::Template> _prefab;
    Engine::Ref<Engine::Button> _button;
    std::function<void()> _onFinish;
};

}  // namespace MyTools::RandomSpawn
