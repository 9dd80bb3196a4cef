/*
 * Hands out sequential type numbers and turns mangled type names into readable ones.
 */
#include "engine/di/TypeKey.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

namespace Engine::DI {

std::uint32_t NextTypeId() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // __cxa_demangle mallocs its result, so it is freed here, after the copy.
    std::free(demangled);
    return name;
}

}  // namespace Engine::DI
