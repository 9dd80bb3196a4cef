#pragma once
// The shell around a level's rolls: the level's controller and input handler on the root, the
// confetti of a win, and the UI canvas with the gameplay, win and lose windows.

#include "tools/levelgen/PlayArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Tools::LevelGen {

// The address of the coin icon that flies in the win window.
inline const std::string CoinIconAddress = "UI/Coin Icon.prefab";

// Appends the shell to a level template whose root is its first object and whose rolls controller
// is the "ToiletRollsController" component. Ids continue after the highest id of the template.
// The game view frames `playArea` (PlayAreaOf the level).
void AddLevelShell(nlohmann::ordered_json& levelTemplate, const PlayArea& playArea);

}  // namespace Tools::LevelGen
