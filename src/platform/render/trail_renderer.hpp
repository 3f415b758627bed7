#pragma once
// A trail: the object's recent world positions, sampled every frame (LateUpdate, after everything has
// moved) and kept for `time` seconds of game time. The backend draws a ribbon through them, from
// startWidth/startColor at the newest point to endWidth/endColor at the oldest.
#include <deque>

#include "platform/render/renderer.hpp"

namespace jd {

class TrailRenderer final : public Renderer {
public:
    std::string_view TypeName() const override { return "TrailRenderer"; }

    float time = 5.f;
    float startWidth = 1.f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // A new point is added once the object is this far from the newest one.
    float minVertexDistance = 0.1f;
    // False: no new points; the old ones still age away.
    bool emitting = true;

    void SetColor(const Color& c) { startColor = endColor = c; }

    struct Point {
        Vector3 position;
        double time;  // Time::time when it was added
    };
    // Oldest first.
    const std::deque<Point>& points() const { return points_; }
    size_t positionCount() const { return points_.size(); }
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    std::deque<Point> points_;
};

}  // namespace jd
