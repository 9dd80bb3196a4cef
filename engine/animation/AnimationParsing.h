#pragma once
// Reading animation content. Pure functions: JSON in, immutable asset out, or a ContentError that
// names the file and the JSON pointer of the first fault. The JSON shapes are in docs/animation.md.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationController.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

// One clip object. pointer is where the object sits in file ("" when it is the whole file).
AnimationClip ParseAnimationClip(const nlohmann::json& json, const std::string& file,
                                 const std::string& pointer = "");

// A controller file with its clips embedded.
AnimationController ParseAnimationController(const nlohmann::json& json, const std::string& file);

}  // namespace Engine
