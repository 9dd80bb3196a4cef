/*
 * Turns a mangled type name into readable text, or returns it unchanged when demangling fails.
 */
#include "engine/assets/internal/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::Internal {

std::string Demangle(std::string_view mangled) {
    const std::string name(mangled);
    int status = 0;
    // The demangler allocates its result with malloc, hence free.
    std::unique_ptr<char, decltype(&std::free)> out(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && out ? std::string(out.get()) : name;
}

}  // namespace Engine::Internal
