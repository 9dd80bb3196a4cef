#pragma once
// The tutorial of a level whose table lines include steps: a "Tutorial" object with the level's
// TutorialLevel, one step object per step with the pointer that shows over its target roll, and
// one panel per step text in the gameplay window.

#include "tools/levelgen/LevelTable.h"

#include <nlohmann/json.hpp>

namespace Tools::LevelGen {

// Appends the tutorial of level to a level template that already carries its rolls ("Roll k"
// under "Rolls") and its shell (the "Gameplay Window"). Does nothing for a level without steps.
// Ids continue after the highest id of the template.
void AddTutorial(nlohmann::ordered_json& levelTemplate, const LevelRow& level);

}  // namespace Tools::LevelGen
