#pragma once
// A roll's paper as the game's volumes see it: a cylinder lying on its side, its axis level.

#include <glm/vec3.hpp>

namespace Tools::LevelGen {

class RollBody {
public:
    RollBody(glm::vec3 centre, glm::vec3 axis, float radius, float halfWidth);

    glm::vec3 Centre() const { return _centre; }
    float Radius() const { return _radius; }

    // Signed distance from p to the cylinder's surface: negative inside.
    float DistanceTo(glm::vec3 p) const;
    // Half the gap between the two bodies when they are apart (the distance of the best point
    // from both), negative when they overlap, the deeper the more. Tolerance: about 0.005 units.
    static float Separation(const RollBody& a, const RollBody& b);

private:
    glm::vec3 Reach() const;  // half the extent of the bounding box

    glm::vec3 _centre;
    glm::vec3 _axis;  // unit, level
    float _radius;
    float _halfWidth;
};

}  // namespace Tools::LevelGen
