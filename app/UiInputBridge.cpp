/*
 * Wires three engine modules together inside a world: size changes of the screen are pushed into
 * the UI metrics, while touches are pulled from the input when the router asks its pointer source
 * for them. The source translates each touch on the spot and keeps no state between calls.
 */
#include "app/UiInputBridge.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenMetrics.h"

#include <memory>

namespace App {

namespace {

Engine::PointerPhase PhaseOf(Engine::TouchPhase phase) {
    switch (phase) {
        case Engine::TouchPhase::Began:
            return Engine::PointerPhase::Began;
        case Engine::TouchPhase::Moved:
            return Engine::PointerPhase::Moved;
        case Engine::TouchPhase::Stationary:
            return Engine::PointerPhase::Stationary;
        case Engine::TouchPhase::Ended:
            return Engine::PointerPhase::Ended;
        case Engine::TouchPhase::Cancelled:
            break;
    }
    // Reached for Cancelled and for a value outside the enum, so an unknown phase ends a press
    // rather than completing it.
    return Engine::PointerPhase::Cancelled;
}

class InputPointerSource final : public Engine::IPointerSource {
public:
    explicit InputPointerSource(const Engine::Input& input) : _input(input) {}
    std::vector<Engine::PointerTouch> Touches() const override {
        std::vector<Engine::PointerTouch> out;
        out.reserve(static_cast<std::size_t>(_input.TouchCount()));
        for (int i = 0; i < _input.TouchCount(); ++i) {
            const Engine::Touch& t = _input.GetTouch(i);
            out.push_back({t.FingerId, t.Position, PhaseOf(t.Phase)});
        }
        return out;
    }

private:
    // Borrowed from the world; the input must outlive the router that holds this source.
    const Engine::Input& _input;
};

}  // namespace

void UiInputBridge::AddTo(Engine::World& world) {
    // The router is added last, so finding one means that the metrics and the size subscription
    // are in place too. Without this test a second call would subscribe again.
    if (world.FindModule<Engine::PointerRouter>() != nullptr) {
        return;
    }
    Engine::Screen& screen = Engine::Screen::Of(world);
    auto& metrics = world.AddModule(std::make_unique<Engine::ScreenMetrics>(screen.Width(), screen.Height()));
    screen.SizeChanged.Subscribe([&metrics](int width, int height) { metrics.SetSize(width, height); });
    // Input first, so that its phase callback has read the frame's touches before the router runs.
    Engine::Input& input = Engine::Input::Of(world);
    world.AddModule(
        std::make_unique<Engine::PointerRouter>(world, std::make_shared<InputPointerSource>(input)));
}

}  // namespace App
