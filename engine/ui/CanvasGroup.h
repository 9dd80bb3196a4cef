#pragma once
// CanvasGroup: opacity for a UI subtree, and whether the subtree catches touches.
// Opacity multiplies down the tree: a group at 0.5 under a group at 0.5 draws at 0.25.
// A group that catches touches stops every touch that lands on its rectangle there, before it can
// reach anything drawn below it (that is how a full-screen curtain blocks the buttons under it).

#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool CatchesTouches() const { return _catchesTouches; }
    void SetCatchesTouches(bool catches) { _catchesTouches = catches; }

    // This group's alpha times every enclosing group's alpha.
    float EffectiveAlpha() const;

    void VisitFields(FieldVisitor& v) override;

private:
    float _alpha = 1.0f;
    bool _catchesTouches = true;
};

}  // namespace Engine
