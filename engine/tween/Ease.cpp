/*
 * Maps a progress t to an eased value for each Ease, and lists the eases' names beside their enum
 * values. EaseValue settles the two ends first, so the formulas in its switch see only t strictly
 * between 0 and 1. The power and bounce eases share helpers; the others are written out in place.
 * The InOut forms run an In curve at half size up to t = 0.5 and an Out curve after it, and both
 * halves meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine::Tween {

namespace {

// The count must match the entries: too few would leave empty names at the end, too many does not
// compile. A new ease needs a row here and a case in EaseValue.
constexpr std::array<EnumName, 31> EaseNames{{
    {"Linear", static_cast<std::int32_t>(Ease::Linear)},
    {"InQuad", static_cast<std::int32_t>(Ease::InQuad)},
    {"OutQuad", static_cast<std::int32_t>(Ease::OutQuad)},
    {"InOutQuad", static_cast<std::int32_t>(Ease::InOutQuad)},
    {"InCubic", static_cast<std::int32_t>(Ease::InCubic)},
    {"OutCubic", static_cast<std::int32_t>(Ease::OutCubic)},
    {"InOutCubic", static_cast<std::int32_t>(Ease::InOutCubic)},
    {"InQuart", static_cast<std::int32_t>(Ease::InQuart)},
    {"OutQuart", static_cast<std::int32_t>(Ease::OutQuart)},
    {"InOutQuart", static_cast<std::int32_t>(Ease::InOutQuart)},
    {"InQuint", static_cast<std::int32_t>(Ease::InQuint)},
    {"OutQuint", static_cast<std::int32_t>(Ease::OutQuint)},
    {"InOutQuint", static_cast<std::int32_t>(Ease::InOutQuint)},
    {"InSine", static_cast<std::int32_t>(Ease::InSine)},
    {"OutSine", static_cast<std::int32_t>(Ease::OutSine)},
    {"InOutSine", static_cast<std::int32_t>(Ease::InOutSine)},
    {"InExpo", static_cast<std::int32_t>(Ease::InExpo)},
    {"OutExpo", static_cast<std::int32_t>(Ease::OutExpo)},
    {"InOutExpo", static_cast<std::int32_t>(Ease::InOutExpo)},
    {"InCirc", static_cast<std::int32_t>(Ease::InCirc)},
    {"OutCirc", static_cast<std::int32_t>(Ease::OutCirc)},
    {"InOutCirc", static_cast<std::int32_t>(Ease::InOutCirc)},
    {"InBack", static_cast<std::int32_t>(Ease::InBack)},
    {"OutBack", static_cast<std::int32_t>(Ease::OutBack)},
    {"InOutBack", static_cast<std::int32_t>(Ease::InOutBack)},
    {"InElastic", static_cast<std::int32_t>(Ease::InElastic)},
    {"OutElastic", static_cast<std::int32_t>(Ease::OutElastic)},
    {"InOutElastic", static_cast<std::int32_t>(Ease::InOutElastic)},
    {"InBounce", static_cast<std::int32_t>(Ease::InBounce)},
    {"OutBounce", static_cast<std::int32_t>(Ease::OutBounce)},
    {"InOutBounce", static_cast<std::int32_t>(Ease::InOutBounce)},
}};

constexpr float Pi = std::numbers::pi_v<float>;
// The usual overshoot of back eases: about 10% past the end value.
constexpr float BackOvershoot = 1.70158f;
// Each half of InOutBack is drawn at half height, so the constant is raised, to about 2.595, to
// keep the overshoot near 10% of the whole range.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four parabolas of the same steepness, each touching 1 where it meets the next. N is D squared,
// so the first reaches exactly 1 at t = 1 / D. The later ones are centred on their low points,
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: (1.375 - 1.5) squared + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) {
        return N * t * t;
    }
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// Needs n of at least 1; n = 3 multiplies twice.
float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) {
        r *= t;
    }
    return r;
}

// In, Out and InOut of t^n.
float PowerIn(float t, int n) {
    return Pow(t, n);
}
float PowerOut(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The factor 2^(n-1) brings the first half to 0.5 at the middle: for n = 3, 4 * 0.125. The second
// half is its mirror image: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
float PowerInOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

}  // namespace

// The result may leave 0..1 in between: the back and elastic eases pass both below 0 and above 1,
// depending on the form.
float EaseValue(Ease ease, float t) {
    // The ends are exact for every ease: the formulas below may miss them by a rounding error.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            // The same curve as 1 - (1 - t)^2, multiplied out.
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuart:
            return PowerIn(t, 4);
        case Ease::OutQuart:
            return PowerOut(t, 4);
        case Ease::InOutQuart:
            return PowerInOut(t, 4);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) * 0.5f;
        case Ease::InExpo:
            // The formula alone would start at 2^-10, about 0.001, not at 0; the check above
            // supplies the exact start.
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // With t below 1 the root's argument stays positive; past 1 it would be negative and
            // give NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before it rises.
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot);
        }
        case Ease::InOutBack: {
            constexpr float C = BackOvershootInOut;
            return t < 0.5f ? (4.0f * t * t * ((C + 1.0f) * 2.0f * t - C)) * 0.5f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((C + 1.0f) * (t * 2.0f - 2.0f) + C) +
                               2.0f) *
                                  0.5f;
        }
        case Ease::InElastic: {
            constexpr float C = 2.0f * Pi / 3.0f;
            // One swing lasts 0.3 of t. The phase puts the sine at -1 when t = 1, where the power
            // is 1, so the curve arrives at 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * C);
        }
        case Ease::OutElastic: {
            constexpr float C = 2.0f * Pi / 3.0f;
            // At t = 0 the phase of 0.75 is a quarter swing back, the sine is -1, and the sum
            // starts at 0.
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * C) + 1.0f;
        }
        case Ease::InOutElastic: {
            // At t = 0.5 the sine's argument is -1.125 * C, a quarter turn back, so both branches
            // give 0.5.
            constexpr float C = 2.0f * Pi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * C)) * 0.5f
                       : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * C)) * 0.5f +
                             1.0f;
        }
        case Ease::InBounce:
            // The Out bounce turned round in time and in value.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // A value that matches no case eases linearly.
    return t;
}

// The argument only selects the overload. The span views the constant table, so it stays valid for
// the whole run.
std::span<const EnumName> EnumNamesOf(Ease) {
    return EaseNames;
}

}  // namespace Engine::Tween
