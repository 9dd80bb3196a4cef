#pragma once
// Type identity for the container. Every type the container meets gets a small sequential number
// on first use, so a container can find a binding with one array index instead of hashing a
// type_info name on every request. The type_info rides along for readable error messages.
// Public because the container's templates (Resolve, Bind, Injection) use it in the caller's code.

#include <cstdint>
#include <string>
#include <typeinfo>

namespace Engine::DI {

std::uint32_t NextTypeId();

template <class T>
std::uint32_t TypeIdOf() {
    static const std::uint32_t id = NextTypeId();
    return id;
}

struct TypeKey {
    std::uint32_t Id = 0;
    const std::type_info* Info = nullptr;
};

template <class T>
TypeKey KeyOf() {
    return {TypeIdOf<T>(), &typeid(T)};
}

// The demangled name of a type, e.g. "Game::Services::SceneLoader".
std::string TypeName(const std::type_info& type);

}  // namespace Engine::DI
