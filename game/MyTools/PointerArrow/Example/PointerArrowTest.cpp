/*
 * Drives a pointer arrow controller through its start-up calls, then disturbs two objects on
 * timers to exercise it. Start hands everything over once; after that Update touches only the
 * scene objects, and the controller has to notice the changes by itself.
 */
#include "MyTools/PointerArrow/Example/PointerArrowTest.h"

#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"
#include "MyTools/PointerArrow/Example/PointerArrowTarget.h"
#include "engine/core/World.h"

namespace MyTools::PointerArrow::Example {

void PointerArrowTest::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_controller", _controller, Engine::Required);
    v.Field("_player", _player, Engine::Required);
    v.Field("_targets", _targets, Engine::Required);
    v.Field("_blinkingTarget", _blinkingTarget);
    v.Field("_blinkEvery", _blinkEvery);
    v.Field("_doomedTarget", _doomedTarget);
    v.Field("_destroyAfter", _destroyAfter);
}

void PointerArrowTest::Start() {
    std::vector<Engine::Ref<BasePointerArrow::Interface::ITargetPointerArrow>> targets(_targets.begin(),
                                                                                       _targets.end());
    // The pool is filled before Init so that registering the targets finds its icons ready.
    _controller->WarmUp(static_cast<int>(targets.size()));
    _controller->Init(targets, _player);
    _controller->Activate(true);
}

void PointerArrowTest::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    _time += dt;
    _blinkTime += dt;
    if (Engine::SceneObject* blinking = _blinkingTarget.Get();
        blinking != nullptr && _blinkEvery > 0.0f && _blinkTime >= _blinkEvery) {
        // Restarting from 0 drops the overshoot: with 0.3 s frames and a 2 s period the switch
        // comes after about 2.1 s. A period of 0 or less turns blinking off.
        _blinkTime = 0.0f;
        blinking->SetActive(!blinking->ActiveSelf());
    }
    if (Engine::SceneObject* doomed = _doomedTarget.Get(); doomed != nullptr && _time >= _destroyAfter) {
        GetWorld().Destroy(*doomed);
        // Clearing the reference makes this a one-time step.
        _doomedTarget = nullptr;
    }
}

}  // namespace MyTools::PointerArrow::Example
