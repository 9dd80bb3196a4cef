#pragma once
// Readable C++ type names for content error messages ("Engine::SceneObject", not "N6Engine11SceneObjectE").

#include <string>
#include <string_view>
#include <typeindex>

namespace Engine::Internal {

std::string Demangle(std::string_view mangled);
inline std::string TypeNameOf(std::type_index type) {
    return Demangle(type.name());
}

}  // namespace Engine::Internal
