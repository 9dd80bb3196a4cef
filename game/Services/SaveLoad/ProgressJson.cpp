#include "Services/SaveLoad/ProgressJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Services::SaveLoad {

namespace {

using Json = nlohmann::ordered_json;

constexpr int MaxDepth = 8;

// An integer key of obj, or fallback when the key is missing. A number beyond 32 bits (a save
// edited by hand, or written by a build that wrapped) is clamped to the nearest 32-bit value: one
// wild counter is no reason to throw away the rest of the player's progress. A present key of
// another kind, or a number with a fraction, makes the whole file unreadable as progress.
bool ReadInt(const Json& obj, const char* key, std::int32_t fallback, std::int32_t& out,
             std::string& whyNot) {
    constexpr auto Low = std::numeric_limits<std::int32_t>::min();
    constexpr auto High = std::numeric_limits<std::int32_t>::max();
    auto it = obj.find(key);
    if (it == obj.end()) {
        out = fallback;
        return true;
    }
    if (it->is_number_unsigned()) {
        out = static_cast<std::int32_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), High));
        return true;
    }
    if (it->is_number_integer()) {
        out = static_cast<std::int32_t>(std::clamp<std::int64_t>(it->get<std::int64_t>(), Low, High));
        return true;
    }
    // Integers too long for 64 bits arrive as floating point ("3e9" too); a whole number is a
    // whole number all the same.
    if (it->is_number_float()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && std::trunc(v) == v) {
            out = static_cast<std::int32_t>(std::clamp<double>(v, Low, High));
            return true;
        }
    }
    whyNot = std::string(key) + " is not an integer";
    return false;
}

}  // namespace

Data::DataGame ProgressJson::NewProgress() {
    Data::DataGame progress;
    progress.DataLevels = Data::DataLevels{1, 0};
    progress.CountCoin = 0;
    return progress;
}

std::string ProgressJson::Write(const Data::DataGame& progress) {
    const Data::DataLevels levels = progress.DataLevels.value_or(Data::DataLevels{});
    Json j;
    j["DataLevels"]["CurrentLevel"] = levels.CurrentLevel;
    j["DataLevels"]["CountFinishLevel"] = levels.CountFinishLevel;
    j["CountCoin"] = progress.CountCoin;
    return j.dump();
}

std::optional<Data::DataGame> ProgressJson::Read(std::string_view text, std::string& whyNot) {
    // Progress is two levels deep; anything nested deeper is dropped while parsing rather than
    // built up, so a hostile file of a million brackets costs no memory or stack.
    bool tooDeep = false;
    const Json::parser_callback_t keepShallow = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Json j = Json::parse(text.begin(), text.end(), keepShallow, /*allow_exceptions=*/false);
    if (tooDeep) {
        whyNot = "it is nested deeper than progress ever is";
        return std::nullopt;
    }
    if (j.is_discarded()) {
        whyNot = "it is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        whyNot = "it is not a JSON object";
        return std::nullopt;
    }
    const Data::DataGame fresh = NewProgress();
    Data::DataGame progress;
    Data::DataLevels levels = *fresh.DataLevels;
    if (auto it = j.find("DataLevels"); it != j.end()) {
        if (!it->is_object()) {
            whyNot = "DataLevels is not an object";
            return std::nullopt;
        }
        if (!ReadInt(*it, "CurrentLevel", fresh.DataLevels->CurrentLevel, levels.CurrentLevel, whyNot) ||
            !ReadInt(*it, "CountFinishLevel", fresh.DataLevels->CountFinishLevel, levels.CountFinishLevel,
                     whyNot)) {
            return std::nullopt;
        }
    }
    if (!ReadInt(j, "CountCoin", fresh.CountCoin, progress.CountCoin, whyNot)) {
        return std::nullopt;
    }
    levels.CountFinishLevel = std::max(levels.CountFinishLevel, 0);
    progress.CountCoin = std::max(progress.CountCoin, 0);
    progress.DataLevels = levels;
    return progress;
}

}  // namespace Services::SaveLoad
