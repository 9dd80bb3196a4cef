/*
 * Measures a level by running its rolls in two ways. Approach moves one roll past another that
 * stays at rest, which finds the blocks made by resting rolls; Simulate steps several rolls
 * together, which finds those that depend on the moment of the taps. AnalyseLevel tries the first
 * on each pair where one roll rests higher, turns to the second only when the first finds no
 * block, and builds the metrics from the results. Sweeps keep the order of the level's rolls, so
 * index i stands for roll i + 1, the number used in the metrics.
 */
#include "tools/levelgen/LevelAnalysis.h"

#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/RollSweep.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tools::LevelGen {

namespace {

// The physics step of the game, in which contacts are tested.
constexpr float Step = 0.02f;
// Resting levels closer than this count as one: the game compares them strictly, and the table's
// heights are written with two decimals.
constexpr float SameLevel = 0.005f;
// A raised roll that a lower path passes closer than this (half the gap, as RollBody::Separation
// measures it: a gap of one roll's diameter) reads as standing in its way.
constexpr float DecoyReach = RollGeometry::Radius;

std::vector<RollSweep> SweepsOf(const LevelRow& level) {
    std::vector<RollSweep> sweeps;
    sweeps.reserve(level.Rolls.size());
    for (const RollRow& roll : level.Rolls) {
        sweeps.emplace_back(level, roll);
    }
    return sweeps;
}

// The margin keeps nearly level rolls from blocking each other: 0.51 is higher than 0.50, 0.504 is
// not. Each block climbs by more than SameLevel, so blocks cannot form a circle.
bool Higher(const RollSweep& a, const RollSweep& than) {
    return a.Height() > than.Height() + SameLevel;
}

// All three must hold: a roll one step up but 0.1 aside in X is no stack, and if it blocks it
// counts as a gate.
bool IsStackedOn(const RollRow& top, const RollRow& base) {
    return std::abs(top.Height - base.Height - RollGeometry::StackStep) < 0.01f &&
           std::abs(top.X - base.X) < 0.05f && std::abs(top.Z - base.Z) < 0.05f;
}

float Approach(const RollSweep& moving, const RollSweep& resting) {
    const RollBody still = resting.BodyAt(resting.RestTime());
    // The position n reaches 1 at the end of the run, so one physics step covers 0.01 of it for a
    // roll of two seconds.
    const float dn = Step / moving.Seconds();
    float closest = 1e9f;
    // The exit sits inside the loop so that the end of the run is tested too: steps of 0.02 from
    // 0.97 give 0.97, 0.99 and then 1, where min cuts the overshoot.
    for (float n = moving.RestTime();; n = std::min(1.0f, n + dn)) {
        closest = std::min(closest, RollBody::Separation(moving.BodyAt(n), still));
        if (n >= 1.0f) {
            break;
        }
    }
    return closest;
}

// The game's rolls, stepped as the game steps them: taps at given moments, forward runs, back-ups
// against higher rolls, finished rolls off the table. Only the rolls in `present` take part.
int Simulate(const std::vector<RollSweep>& sweeps, const std::vector<bool>& present,
             const std::vector<float>& taps, int watched) {
    // Here watched counts from 0 and -1 follows no roll, while the result counts from 1 so that 0
    // can mean no blocker. taps needs an entry for each sweep.
    enum class Mode { Resting, Forward, Back, Done };
    const std::size_t count = sweeps.size();
    std::vector<Mode> mode(count, Mode::Resting);
    std::vector<float> n(count), rest(count);
    std::vector<bool> tapped(count, false);
    float horizon = 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        n[i] = rest[i] = sweeps[i].RestTime();
        // The sum leaves the watched roll time to finish after its tap, and ends the loop even
        // when it is never tapped.
        horizon += sweeps[i].Seconds() + std::max(0.0f, taps[i]);
    }
    for (float t = 0.0f; t < horizon; t += Step) {
        for (std::size_t i = 0; i < count; ++i) {
            // t is a sum of rounded steps and may fall just short of a tap time such as 0.1; the
            // tolerance keeps the tap from slipping to the next step.
            if (present[i] && !tapped[i] && taps[i] >= 0.0f && t >= taps[i] - 1e-4f) {
                tapped[i] = true;
                if (mode[i] == Mode::Resting) {
                    mode[i] = Mode::Forward;
                }
            }
            const float dn = Step / sweeps[i].Seconds();
            // The short circuit matters: n advances only while the roll is in Forward, and goes
            // back only while it is in Back.
            if (mode[i] == Mode::Forward && (n[i] += dn) >= 1.0f) {
                mode[i] = Mode::Done;
            } else if (mode[i] == Mode::Back && (n[i] -= dn) <= rest[i]) {
                n[i] = rest[i];
                mode[i] = Mode::Resting;
            }
        }
        // Contacts are tested once all rolls have moved, so each pair is compared at the same
        // moment.
        for (std::size_t a = 0; a < count; ++a) {
            if (!present[a] || mode[a] != Mode::Forward) {
                continue;
            }
            for (std::size_t b = 0; b < count; ++b) {
                // A higher roll blocks while resting, rolling or backing up; only a finished one
                // is ignored. Touching at exactly zero separation still passes.
                if (!present[b] || mode[b] == Mode::Done || !Higher(sweeps[b], sweeps[a]) ||
                    RollBody::Separation(sweeps[a].BodyAt(n[a]), sweeps[b].BodyAt(n[b])) >= 0.0f) {
                    continue;
                }
                if (static_cast<int>(a) == watched) {
                    return static_cast<int>(b) + 1;
                }
                // The roll retreats by 0.02 of its run, not to where it started: stopped at 0.50,
                // it rests at 0.48. Its tap is spent, so it stays there.
                rest[a] = std::max(0.0f, n[a] - 0.02f);
                mode[a] = Mode::Back;
                break;
            }
        }
        if (watched >= 0 && mode[static_cast<std::size_t>(watched)] == Mode::Done) {
            return 0;
        }
    }
    return 0;
}

// Whether the two runs ever share a place, whenever each is; a cheap test before the timed runs.
bool PathsMeet(const RollSweep& a, const RollSweep& b) {
    // Steps of 0.05 are coarse, so a separation under 0.05 already counts as meeting. A false here
    // spares the pair all its simulations.
    for (float na = a.RestTime(); na <= 1.0f; na += 0.05f) {
        for (float nb = b.RestTime(); nb <= 1.0f; nb += 0.05f) {
            if (RollBody::Separation(a.BodyAt(na), b.BodyAt(nb)) < 0.05f) {
                return true;
            }
        }
    }
    return false;
}

// Lower backs up against moving, with neither in the other's way at rest, when one is tapped a
// little after the other.
bool BlocksOnTheWay(const std::vector<RollSweep>& sweeps, int moving, int lower) {
    std::vector<bool> present(sweeps.size(), false);
    // Only these two take part, so no third roll can stop either and hide the block.
    present[static_cast<std::size_t>(moving)] = present[static_cast<std::size_t>(lower)] = true;
    const float longest = std::max(sweeps[static_cast<std::size_t>(moving)].Seconds(),
                                   sweeps[static_cast<std::size_t>(lower)].Seconds());
    // By a delay as long as the longer run, the first roll has had time to finish. With runs of 1
    // and 1.4 seconds, delays go from 0 to about 1.4, each tried with either roll first.
    for (float delay = 0.0f; delay <= longest; delay += 0.1f) {
        for (bool movingFirst : {true, false}) {
            std::vector<float> taps(sweeps.size(), -1.0f);
            taps[static_cast<std::size_t>(moving)] = movingFirst ? 0.0f : delay;
            taps[static_cast<std::size_t>(lower)] = movingFirst ? delay : 0.0f;
            if (Simulate(sweeps, present, taps, lower) == moving + 1) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

float ClosestApproach(const LevelRow& level, int moving, int resting) {
    const auto& rolls = level.Rolls;
    return Approach(RollSweep(level, rolls[static_cast<std::size_t>(moving - 1)]),
                    RollSweep(level, rolls[static_cast<std::size_t>(resting - 1)]));
}

int FirstBlocker(const LevelRow& level, int watched, const std::vector<float>& tapTimes) {
    const auto sweeps = SweepsOf(level);
    std::vector<float> taps = tapTimes;
    // Rolls without a given time are never tapped: for three rolls, {0, 0.4} becomes {0, 0.4, -1}.
    // The watched roll needs a time of its own, or the answer is 0.
    taps.resize(sweeps.size(), -1.0f);
    return Simulate(sweeps, std::vector<bool>(sweeps.size(), true), taps, watched - 1);
}

LevelMetrics AnalyseLevel(const LevelRow& level) {
    LevelMetrics m;
    m.Number = level.Number;
    m.Title = level.Title;
    m.Rolls = static_cast<int>(level.Rolls.size());
    const auto sweeps = SweepsOf(level);
    const int count = m.Rolls;
    // For each roll, the indexes from 0 of the higher rolls that stop it while they rest. Timing
    // blocks stay out, so they affect neither traps nor the clearing order.
    std::vector<std::vector<int>> blockers(static_cast<std::size_t>(count));
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            const auto& sa = sweeps[static_cast<std::size_t>(a)];
            const auto& sb = sweeps[static_cast<std::size_t>(b)];
            if (a == b || !Higher(sb, sa)) {
                continue;
            }
            // The lower roll moves and the higher one rests. A pair blocked this way is not tried
            // for timing, so it lands in one list at most.
            if (Approach(sa, sb) < 0.0f) {
                m.Dependencies.push_back({b + 1, a + 1, IsStackedOn(sb.Row(), sa.Row())});
                blockers[static_cast<std::size_t>(a)].push_back(b);
            } else if (PathsMeet(sa, sb) && BlocksOnTheWay(sweeps, b, a)) {
                m.Timing.push_back({b + 1, a + 1});
            }
        }
        if (!blockers[static_cast<std::size_t>(a)].empty()) {
            m.Traps.push_back(a + 1);
        }
    }
    for (int b = 0; b < count; ++b) {
        const auto& sb = sweeps[static_cast<std::size_t>(b)];
        const bool blocks = std::any_of(m.Dependencies.begin(), m.Dependencies.end(),
                                        [&](const Dependency& d) { return d.Before == b + 1; }) ||
                            std::any_of(m.Timing.begin(), m.Timing.end(),
                                        [&](const TimingDependency& t) { return t.Moving == b + 1; });
        // A roll on the table itself cannot be a decoy, nor can one that blocks in either list.
        // For the rolls left, any approach found below is zero or more, a miss.
        if (blocks || sb.Height() < SameLevel) {
            continue;
        }
        for (int a = 0; a < count; ++a) {
            const auto& sa = sweeps[static_cast<std::size_t>(a)];
            if (Higher(sb, sa) && Approach(sa, sb) < DecoyReach) {
                m.Decoys.push_back(b + 1);
                break;
            }
        }
    }
    m.Gates = static_cast<int>(std::count_if(m.Dependencies.begin(), m.Dependencies.end(),
                                             [](const Dependency& d) { return !d.Stack; }));

    // Clear what is free, first come first; a level whose dependencies go round in a circle has
    // no order at all.
    std::vector<int> depth(static_cast<std::size_t>(count), 0);
    std::vector<bool> gone(static_cast<std::size_t>(count), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (int a = 0; a < count; ++a) {
            if (gone[static_cast<std::size_t>(a)]) {
                continue;
            }
            const auto& mine = blockers[static_cast<std::size_t>(a)];
            // A roll without blockers passes at once with depth 1. If 3 blocks 2 and 2 blocks 1,
            // the passes clear 3, 2 and 1 with depths 1, 2 and 3, so Order is 3, 2, 1 and
            // ChainDepth is 3.
            if (std::all_of(mine.begin(), mine.end(),
                            [&](int b) { return gone[static_cast<std::size_t>(b)]; })) {
                int deepest = 0;
                for (int b : mine) {
                    deepest = std::max(deepest, depth[static_cast<std::size_t>(b)]);
                }
                depth[static_cast<std::size_t>(a)] = deepest + 1;
                gone[static_cast<std::size_t>(a)] = true;
                m.Order.push_back(a + 1);
                progress = true;
            }
        }
    }
    if (static_cast<int>(m.Order.size()) != count) {
        m.Order.clear();
    }
    m.ChainDepth = *std::max_element(depth.begin(), depth.end());
    return m;
}

}  // namespace Tools::LevelGen
