#pragma once
// How many level templates exist and which of them are tutorials, authored as a data record
// ("DataLevels").

#include "engine/core/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StaticData::Infrastructure {

struct StaticDataLevels {
    std::vector<std::int32_t> LevelsWithTutorial;
    std::int32_t TotalLevels = 0;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("LevelsWithTutorial", LevelsWithTutorial);
        v.Field("TotalLevels", TotalLevels, Engine::Required);
    }

    // Empty when the record lets the random level draw finish; otherwise what is wrong with it.
    // The draw needs TotalLevels of at least 1, tutorial levels that are distinct and within
    // 1..TotalLevels, and at least one level that is not a tutorial.
    std::string Problem() const { return Check().Message; }

    struct Fault {
        std::string Field;    // JSON pointer of the wrong value inside the record's fields
        std::string Message;  // empty when nothing is wrong
    };
    Fault Check() const;
};

}  // namespace StaticData::Infrastructure
