#pragma once
// The tutorial that the templates of tutorial levels carry.

#include "Gameplay/Tutorial/BaseTutorial.h"

namespace Gameplay::Tutorial {

class TutorialLevel final : public BaseTutorial {};

}  // namespace Gameplay::Tutorial
