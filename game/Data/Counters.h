#pragma once
// Progress counters stop at the largest 32-bit value instead of wrapping: a player who has won
// 2147483647 levels keeps that many, rather than a negative count and a level that does not exist.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Data {

inline std::int32_t AddClamped(std::int32_t value, std::int64_t amount) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + amount,
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Data
