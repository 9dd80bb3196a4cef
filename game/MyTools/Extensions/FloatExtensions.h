#pragma once
// FloatExtensions: short text for large amounts, and a weighted random pick of an index.

#include <cstdint>
#include <span>
#include <string>

namespace Engine {
class Random;
}

namespace MyTools::Extensions {

class FloatExtensions {
public:
    FloatExtensions() = delete;

    // Amounts above 1000 get a letter per factor of 1000 ("KMBTqQsSONDU": K thousands, M
    // millions, B thousand millions, ...; case matters) and at most one digit after the point,
    // cut off rather than rounded: 1000 -> "1000", 1001 -> "1K", 1500 -> "1.5K", 1999 -> "1.9K",
    // 1000000 -> "1000K", 1234567 -> "1.2M". A zero tenth is left out with its point (3 -> "3").
    // Worked in single precision. A negative amount is its magnitude's text after a minus sign;
    // amounts that are not numbers give "Infinity", "-Infinity" or "NaN".
    static std::string ToStringLetter(float value);

    // A random index, each chosen in proportion to its weight (weights of 0 or more), with one
    // draw from random; -1 for no weights.
    static std::int32_t Choose(std::span<const float> values, Engine::Random& random);
    // The same pick for a given draw in 0..1: the first index whose weight is more than what is
    // left of draw * total; the last index when nothing is left over (a draw of 1).
    static std::int32_t ChooseByDraw(std::span<const float> values, float draw);
};

}  // namespace MyTools::Extensions
