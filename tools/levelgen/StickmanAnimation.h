#pragma once
// The animation controllers of the stick figure and of its cabin, made from poses of the figure's
// skeleton sampled at the clips' frame rate.
//
// The figure ("Characters/Stickman.controller"): "Idle" (breathes and sways, arms ready), "Roll"
// leads to "Grab_Roll" (39 frames at 30 per second: bends down, the hands close on the roll at
// frame 17, lifts it to the chest), which runs into "Carry" (a walk with the roll held before the
// chest); "Happy" leads to "Happy" (turns to face the door and lifts the roll over its head with
// a jump), which runs into "Happy Dance" (hops with the roll up high).
//
// The cabin ("Characters/Bio Toilet.controller"): "Closed"; "Open" leads to "Opening" and "Open";
// its end leads to "Closing" and then "Occupied" (the cabin wobbles and hearts rise from its roof).

#include "tools/levelgen/StickmanSkeleton.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Tools::LevelGen {

// One of the figure's clips before it is sampled: its pose at every time of the clip.
struct StickmanClip {
    std::string Name;
    float Length = 1.0f;  // seconds
    bool Loop = false;
    std::function<StickmanPose(float seconds)> PoseAt;
};

std::vector<StickmanClip> StickmanClips();

inline constexpr const char* StickmanControllerAddress = "Characters/Stickman.controller";
inline constexpr const char* BioToiletControllerAddress = "Characters/Bio Toilet.controller";

nlohmann::ordered_json StickmanController();
nlohmann::ordered_json BioToiletController();

}  // namespace Tools::LevelGen
