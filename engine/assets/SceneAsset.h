#pragma once
// SceneAsset: a loaded scene file. Same format as a template, any number of root objects;
// AssetSystem::LoadScene copies its objects into a fresh scene.

#include "engine/assets/Template.h"

#include <memory>

namespace Engine {

class SceneAsset {
public:
    explicit SceneAsset(std::unique_ptr<Template> content) : _content(std::move(content)) {}
    const Template& Content() const { return *_content; }
    const std::string& Name() const { return _content->Address(); }

private:
    std::unique_ptr<Template> _content;
};

}  // namespace Engine
