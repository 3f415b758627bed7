#pragma once
// A camera: the lens and clear settings the backend draws with. It looks along its transform's
// forward (+z), with +x to the right and +y up on screen.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Camera final : public Component {
public:
    std::string_view TypeName() const override { return "Camera"; }

    enum class ClearFlags { Skybox, SolidColor };
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    float depth = 0.f;  // cameras draw in increasing depth

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return enabled_.items(); }

    // OpenGL-style clip space (x, y, z in -1..1).
    Matrix4 projectionMatrix(float aspect) const;
    Matrix4 worldToCameraMatrix() const;
    // (0,0) bottom left to (1,1) top right; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline EnabledList<Camera> enabled_;
};

}  // namespace jd
