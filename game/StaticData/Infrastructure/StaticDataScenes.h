#pragma once
// The names of the game's two scenes, authored as a data record ("Scenes").

#include "engine/core/Fields.h"

#include <string>

namespace StaticData::Infrastructure {

struct StaticDataScenes {
    std::string InitialScene;
    std::string MainScene;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("InitialScene", InitialScene, Engine::Required);
        v.Field("MainScene", MainScene, Engine::Required);
    }
};

}  // namespace StaticData::Infrastructure
