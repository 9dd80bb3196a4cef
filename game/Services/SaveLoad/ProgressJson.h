#pragma once
// The save file's text: the whole DataGame as one compact JSON object,
//   {"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":0}
// keys in that order, no whitespace, plain decimal integers, UTF-8 without a byte-order mark.

#include "Data/DataGame.h"

#include <optional>
#include <string>
#include <string_view>

namespace Services::SaveLoad {

class ProgressJson {
public:
    static std::string Write(const Data::DataGame& progress);

    // Reads progress text. Keys that are missing take the values of new progress; a number beyond
    // 32 bits is clamped to the 32-bit range and a count below 0 is taken as 0. CurrentLevel is left
    // as it stands: whether that level exists is the level factory's question, since it knows the
    // level data (and the player's wins say which level comes next in order).
    // Text that is not a JSON object of progress (broken JSON, another kind of value, a key of the
    // wrong kind, a number with a fraction) gives nothing and a reason.
    static std::optional<Data::DataGame> Read(std::string_view text, std::string& whyNot);

    // What a new player starts with: level 1, nothing won, no coins.
    static Data::DataGame NewProgress();
};

}  // namespace Services::SaveLoad
