/*
 * Holds the larger geometry routines: the box around a transformed box, and conversions from a
 * quaternion to Euler degrees and from a view direction to a quaternion.
 */
#include "platform/math/math.hpp"

namespace jd {

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Starts inside out, so the first corner replaces both limits.
    Vector3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 is +x, -y, +z.
        Vector3 corner = center + Vector3(i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                                          i & 4 ? extents.z : -extents.z);
        Vector3 w = Vector3(m * Vector4(corner, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
}


}  // namespace jd

namespace jd::math {

static float Wrap360(float d) {
    // fmod keeps the sign: -450 gives -90, then 270.
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 359.9999f) d = 0.f;
    return d;
}

Vector3 ToEuler(const Quaternion& q) {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin gives NaN.
    sinx = Clamp(sinx, -1.f, 1.f);
    float x = std::asin(sinx);
    float y, z;
    // The limit is reached at about 89.2 degrees of x.
    if (std::fabs(sinx) < 0.9999f) {
        y = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    } else {  // gimbal lock: put everything into y
        y = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        z = 0.f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so the x axis stands in for up.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: +x right, +y up, +z forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace jd::math
