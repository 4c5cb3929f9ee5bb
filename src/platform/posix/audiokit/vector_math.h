// The few vector operations the kit's 3D placement and occlusion need.
#pragma once

#include <cmath>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

inline Vector3 minus(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(const Vector3& a) { return std::sqrt(dot(a, a)); }

}  // namespace audiokit
