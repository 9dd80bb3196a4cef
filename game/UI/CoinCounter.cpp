#include "UI/CoinCounter.h"

#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

#include <string>

namespace UI {

void CoinCounter::DescribeType(Engine::ComponentType<CoinCounter>& type) {
    Engine::DI::Injection(type).Method(&CoinCounter::Construct);
}

void CoinCounter::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_text", _text, Engine::Required);
}

void CoinCounter::Construct(Services::PersistentProgress::IPersistentProgressService& progress) {
    _progress = &progress;
}

void CoinCounter::Awake() {
    Refresh();
}

void CoinCounter::Update() {
    Refresh();
}

void CoinCounter::Refresh() {
    Engine::Text* text = _text.Get();
    if (text == nullptr || _progress == nullptr || _progress->Progress() == nullptr) {
        return;
    }
    const std::int32_t total = _progress->Progress()->CountCoin;
    if (_shown != total) {
        text->SetText(std::to_string(total));
        _shown = total;
    }
}

}  // namespace UI
