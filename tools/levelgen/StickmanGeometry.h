#pragma once
// The measures of a stick figure and its cabin, shared by the table checks, the template writer
// and the figure's animations. Lengths in table units; the figure's own space has +z where it
// looks, its feet at the origin.

#include "tools/levelgen/RollGeometry.h"

namespace Tools::LevelGen::StickmanGeometry {

// Where the roll comes to rest in front of the figure: the end of the stickman roll's path.
inline constexpr float CatchDistance = 0.8f;
// A stickman roll keeps more of its paper than an ordinary one: the figure needs a useful roll.
inline constexpr float RollEndScale = 0.8f;
inline constexpr float RollEndRadius = RollGeometry::Radius * RollEndScale;
// Half the span between the hands that hold the roll by its ends (half its width plus a hand).
inline constexpr float GripHalfSpan = RollGeometry::Width * 0.5f + 0.07f;
// The roll held before the chest while the figure walks (figure space); its back just touches the
// torso.
inline constexpr float CarryHeight = 1.22f;
inline constexpr float CarryReach = RollEndRadius + 0.06f;

// The cabin stands behind the figure; the walk ends at its origin, near the door.
inline constexpr float CabinDistance = 2.2f;
inline constexpr float WalkSeconds = 1.5f;
inline constexpr float CabinHalfWidth = 0.85f;
inline constexpr float CabinHalfDepth = 0.8f;
// The cabin's body lies this far behind its origin, so the figure stops between door and seat.
inline constexpr float CabinBodyOffset = 0.35f;
// Once in, the figure turns to the door and steps back towards the seat, so the roll it hugs stays
// inside the shut door.
inline constexpr float StepBackInCabin = 0.5f;
inline constexpr float CabinWallHeight = 2.85f;
inline constexpr float DoorWidth = 1.3f;
inline constexpr float DoorHeight = 2.3f;
inline constexpr float DoorOpenDegrees = 112.0f;

// Where the main scene's camera looks from (content/Scenes/Main.scene.json): what a cabin stands in
// front of, seen from there, the player cannot see.
inline constexpr float CameraX = 0.0f;
inline constexpr float CameraY = 15.5f;
inline constexpr float CameraZ = -10.5f;

// How far the door's swing and the figure reach to each side of the figure's line.
inline constexpr float CorridorHalfWidth = 1.2f;
// From the roll at rest in the hands to the back of the cabin, along the figure's line.
inline constexpr float CorridorLength =
    CatchDistance + CabinDistance + CabinBodyOffset + CabinHalfDepth + RollGeometry::Radius;

// The volume that takes the roll: in front of the figure, met by the roll 0.2 before the end of
// its path, so the figure takes it while it still rolls.
inline constexpr float TriggerNear = 0.3f;
inline constexpr float TriggerFar = CatchDistance + 0.2f - RollEndRadius;

}  // namespace Tools::LevelGen::StickmanGeometry
