#pragma once
// The window after a win: the level's coins, the total, the "Next" button, and the count-up in
// which coin icons fly from the level's counter to the total and add one each as they land. The
// total shows in short form past 1000 (1.2K, 3.4M), as FloatExtensions::ToStringLetter writes it.
// Clicks and hooks that arrive before its adapter is attached are dropped.

#include "UI/Windows/BaseWindow.h"
#include "UI/Windows/Win/Interface/IWindowWinView.h"
#include "engine/assets/Template.h"
#include "engine/audio/Sound.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine

namespace UI::Windows::Win {

class WindowWin final : public BaseWindow, public Interface::IWindowWinView {
public:
    void SetWindowAdapter(std::shared_ptr<Interface::IWindowWinAdapter> adapter) override;
    // Spawns countOnLevel coins that fly to the total; the total label counts up from
    // totalCount - countOnLevel (clamped to 0..totalCount) by one per landed coin.
    void ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) override;
    // The level's coins, and the total as it was before them (clamped to 0..totalCount).
    void SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) override;

    void WindowShowed() override;
    void WindowClosed() override;

    // Registers the next handler on the button, once.
    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    Interface::IWindowWinAdapter* Adapter() const { return _adapter.get(); }
    Engine::Button* NextButton() const { return _buttonNext.Get(); }

    // Where the total starts counting from.
    static std::int32_t StartCount(std::int32_t totalCount, std::int32_t countOnLevel);

private:
    void NextClickHandler();

    Engine::AssetRef<Engine::Template> _prefabCoinSpawn;
    Engine::Ref<Engine::Button> _buttonNext;
    Engine::Ref<Engine::SceneObject> _transformCoinOnLevel;
    Engine::Ref<Engine::SceneObject> _transformCoin;
    Engine::Ref<Engine::Text> _textCountCoinOnLevel;
    Engine::Ref<Engine::Text> _textCountCoin;
    float _durationSizeSpawn = 0.3f;
    float _durationFly = 0.6f;
    // One tick per coin landing in the total, a little higher each time.
    Engine::AssetRef<Engine::Sound> _soundCoinTick;
    std::shared_ptr<Interface::IWindowWinAdapter> _adapter;
};

}  // namespace UI::Windows::Win
