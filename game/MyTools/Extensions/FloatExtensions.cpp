#include "MyTools/Extensions/FloatExtensions.h"

#include "engine/core/Random.h"

#include <cmath>

namespace MyTools::Extensions {

namespace {

constexpr char Letter[] = "KMBTqQsSONDU";
constexpr int LetterCount = sizeof(Letter) - 1;
static_assert(LetterCount == 12);

}  // namespace

std::string FloatExtensions::ToStringLetter(float value) {
    // An infinity would never leave the division loop and a NaN has no digits.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "Infinity" : "-Infinity";
    }
    if (value < 0.0f) {
        // Taking the floor of a negative amount would show -1.5 as "-2.5"; show the magnitude.
        std::string magnitude = ToStringLetter(-value);
        return magnitude == "0" ? magnitude : "-" + magnitude;
    }
    int letter = -1;
    while (value > 1000.0f) {
        ++letter;
        value /= 1000.0f;
    }
    // The largest float needs twelve divisions, so letter stays within the table.
    const auto whole = static_cast<std::int32_t>(std::floor(value));
    const auto tenth = static_cast<std::int32_t>(std::floor((value - static_cast<float>(whole)) * 10.0f));
    std::string text = std::to_string(whole);
    if (tenth != 0) {
        text += '.';
        text += static_cast<char>('0' + tenth);
    }
    if (letter >= 0) {
        text += Letter[letter];
    }
    return text;
}

std::int32_t FloatExtensions::Choose(std::span<const float> values, Engine::Random& random) {
    // The draw is taken even for no weights, so that the random sequence does not depend on them.
    return ChooseByDraw(values, random.Value());
}

std::int32_t FloatExtensions::ChooseByDraw(std::span<const float> values, float draw) {
    float total = 0.0f;
    for (float weight : values) {
        total += weight;
    }
    float rest = total * draw;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (rest < values[i]) {
            return static_cast<std::int32_t>(i);
        }
        rest -= values[i];
    }
    return static_cast<std::int32_t>(values.size()) - 1;
}

}  // namespace MyTools::Extensions
