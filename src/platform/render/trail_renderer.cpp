/*
 * Keeps a time-stamped queue of the object's positions, dropping expired points from the front and
 * adding or refreshing the newest at the back.
 */
#include "platform/render/trail_renderer.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace jd {

void TrailRenderer::LateUpdate() {
    const double now = Time::time;
    while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
    if (!emitting) return;
    Vector3 p = transform()->position();
    // At the default distance 0.1, a move of 0.05 only renews the newest point's time.
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back().time = now;  // still here: the head stays fresh
}

}  // namespace jd
