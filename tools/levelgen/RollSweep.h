#pragma once
// Where a roll's paper is at each moment of its clip, as the generated clip moves it: along its
// path, thinner as it unrolls, dropping to the table once a raised roll leaves its support.

#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/RollBody.h"

namespace Tools::LevelGen {

class RollSweep {
public:
    RollSweep(const LevelRow& level, const RollRow& roll);

    // The clip's length in seconds at animator speed 1, and where the roll rests at the start.
    float Seconds() const { return _seconds; }
    float RestTime() const { return _rest; }
    float Height() const { return _row.Height; }
    const RollRow& Row() const { return _row; }

    // The paper at normalized time n of the clip (0 at the start of the path, 1 at its end).
    RollBody BodyAt(float n) const;
    // The height of the paper's centre above the roll's resting level at n, as the clip keys it.
    float LiftAt(float n) const;

private:
    RollRow _row;
    float _seconds = 1.0f;
    float _rest = 0.0f;
    float _runOut = 0.0f;
};

}  // namespace Tools::LevelGen
