#include "Services/SaveLoad/ProgressJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Services::SaveLoad {

namespace {

using Json = nlohmann::ordered_json;

// An integer key of obj, or fallback when the key is missing. A present key of another kind, or
// an integer outside 32 bits, makes the whole file unreadable as progress.
bool ReadInt(const Json& obj, const char* key, std::int32_t fallback, std::int32_t& out,
             std::string& whyNot) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_number_integer()) {
        whyNot = std::string(key) + " is not an integer";
        return false;
    }
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        whyNot = std::string(key) + " is out of range";
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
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
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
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
    levels.CurrentLevel = std::max(levels.CurrentLevel, 1);
    levels.CountFinishLevel = std::max(levels.CountFinishLevel, 0);
    progress.CountCoin = std::max(progress.CountCoin, 0);
    progress.DataLevels = levels;
    return progress;
}

}  // namespace Services::SaveLoad
