/*
 * Stateless inline helpers that copy components one for one, with no change of axes, handedness or
 * units.
 */
#pragma once
// Conversions between our value types and Bullet's.

#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace Engine::Internal {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
    // Quat's constructor takes w first while btQuaternion's takes it last; a mixed-up order would
    // still compile.
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace Engine::Internal
