#pragma once
// The coin total in the play screen: a label that follows the player's banked coins, so a win's
// coins land on a number the player has been watching all level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"

#include <cstdint>
#include <optional>

namespace Engine {
class Text;
}

namespace Services::PersistentProgress {
class IPersistentProgressService;
}

namespace UI {

class CoinCounter final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<CoinCounter>& type);

    void Construct(Services::PersistentProgress::IPersistentProgressService& progress);

    void Awake() override;
    // Rewrites the label only when the total has changed.
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Refresh();

    Engine::Ref<Engine::Text> _text;
    Services::PersistentProgress::IPersistentProgressService* _progress = nullptr;
    std::optional<std::int32_t> _shown;
};

}  // namespace UI
