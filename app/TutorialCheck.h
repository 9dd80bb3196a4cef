#pragma once
// The tutorial part of the level check: a level template carries a tutorial exactly when the
// level data lists it among the tutorial levels (the random draw skips those, so a tutorial left
// off the list could come back at random, and a listed level without one would never be drawn),
// and every step of a tutorial waits for a roll of that level.

#include <string>
#include <vector>

namespace Engine {
class Template;
}

namespace App {

// One message per fault of the level template; listed says whether LevelsWithTutorial of the
// level data names it.
std::vector<std::string> CheckTutorial(const Engine::Template& level, bool listed);

}  // namespace App
