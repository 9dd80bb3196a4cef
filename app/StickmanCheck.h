#pragma once
// The stick figures' part of the level check. Before play, on the template: every figure's bones
// turn and walk with its model, its cabin stands beside the model where a walk can reach it, its
// controllers have what the figure drives ("Roll", "Happy", the 39-frame "Grab_Roll" that "Roll"
// leads to, the cabin's "Open"), a trigger takes its roll, and every stickman roll has a figure
// in its level. After the automated player has won the level: every figure has carried a roll
// into its cabin, and no stickman roll was left untaken.

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace App::StickmanCheck {

// One message per fault of the level template's root.
std::vector<std::string> CheckShape(const Engine::SceneObject& level);
// One message per figure or stickman roll of the won level that did not do its part.
std::vector<std::string> CheckPlayed(const Engine::SceneObject& level);

}  // namespace App::StickmanCheck
