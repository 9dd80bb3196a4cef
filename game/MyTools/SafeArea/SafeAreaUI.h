#pragma once
// Fits the anchors of a UI panel to the part of the screen the device reports as safe (away from
// a notch, rounded corners and the home indicator), once, when the panel wakes. Only the anchors
// move; offsets stay as authored, so a panel with zero offsets under a full-screen parent covers
// the safe area exactly. With _ignoreBottomSafeZone the lower-left anchor stays as authored, for a
// panel that should still reach the bottom (and left) edge. Later changes of the safe area or the
// orientation are not followed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class UiRect;
}

namespace MyTools::SafeArea {

class SafeAreaUI final : public Engine::Component {
public:
    bool IgnoreBottomSafeZone() const { return _ignoreBottomSafeZone; }
    void SetIgnoreBottomSafeZone(bool ignore) { _ignoreBottomSafeZone = ignore; }

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void UpdateSafeArea();

    bool _ignoreBottomSafeZone = false;
    Engine::Ref<Engine::UiRect> _rectTransform;
};

}  // namespace MyTools::SafeArea
