#include "tools/levelgen/RollBody.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tools::LevelGen {

RollBody::RollBody(glm::vec3 centre, glm::vec3 axis, float radius, float halfWidth)
    : _centre(centre), _axis(glm::normalize(axis)), _radius(radius), _halfWidth(halfWidth) {}

float RollBody::DistanceTo(glm::vec3 p) const {
    const glm::vec3 q = p - _centre;
    const float along = glm::dot(q, _axis);
    const float across = glm::length(q - along * _axis);
    const float dr = across - _radius;
    const float da = std::abs(along) - _halfWidth;
    const float outside = std::hypot(std::max(dr, 0.0f), std::max(da, 0.0f));
    return std::min(std::max(dr, da), 0.0f) + outside;
}

glm::vec3 RollBody::Reach() const {
    const float x =
        std::abs(_axis.x) * _halfWidth + std::sqrt(std::max(0.0f, 1.0f - _axis.x * _axis.x)) * _radius;
    const float z =
        std::abs(_axis.z) * _halfWidth + std::sqrt(std::max(0.0f, 1.0f - _axis.z * _axis.z)) * _radius;
    return {x, _radius, z};
}

float RollBody::Separation(const RollBody& a, const RollBody& b) {
    // Far apart: the gap between the boxes is close enough, and much cheaper.
    const glm::vec3 lowA = a._centre - a.Reach(), highA = a._centre + a.Reach();
    const glm::vec3 lowB = b._centre - b.Reach(), highB = b._centre + b.Reach();
    const glm::vec3 gap = glm::max(glm::max(lowA - highB, lowB - highA), glm::vec3(0.0f));
    const float boxGap = glm::length(gap);
    if (boxGap > 0.3f) {
        return boxGap * 0.5f;
    }
    // The larger of the two distances is convex (each body is), so its smallest value is found by
    // searching a grid over the boxes' common part and narrowing it around the best point.
    glm::vec3 low = glm::max(lowA, lowB) - glm::vec3(0.2f);
    glm::vec3 high = glm::min(highA, highB) + glm::vec3(0.2f);
    high = glm::max(high, low);
    glm::vec3 best = (low + high) * 0.5f;
    float bestValue = std::max(a.DistanceTo(best), b.DistanceTo(best));
    constexpr int Steps = 6;
    for (int round = 0; round < 6; ++round) {
        const glm::vec3 cell = (high - low) / static_cast<float>(Steps - 1);
        for (int i = 0; i < Steps; ++i) {
            for (int j = 0; j < Steps; ++j) {
                for (int k = 0; k < Steps; ++k) {
                    const glm::vec3 p = low + cell * glm::vec3(i, j, k);
                    const float v = std::max(a.DistanceTo(p), b.DistanceTo(p));
                    if (v < bestValue) {
                        bestValue = v;
                        best = p;
                    }
                }
            }
        }
        // Deep enough to be a plain contact: the exact depth does not matter.
        if (bestValue < -0.1f) {
            return bestValue;
        }
        low = best - cell * 1.5f;
        high = best + cell * 1.5f;
    }
    return bestValue;
}

}  // namespace Tools::LevelGen
