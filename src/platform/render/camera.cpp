/*
 * Turns a camera's transform and lens values into view and projection matrices, and keeps the list
 * of enabled cameras that main() searches by tag. WorldToViewportPoint chains both matrices and
 * divides by w.
 */
#include "platform/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"

namespace jd {

void Camera::OnEnable() { enabled_.Add(this); }
void Camera::OnDisable() { enabled_.Remove(this); }

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(fieldOfView * math::Deg2Rad, aspect > 0.f ? aspect : 1.f, nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -z (OpenGL); our cameras look down +z, hence the flip.
    Matrix4 rigid = glm::translate(Matrix4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // A point 5 units ahead gets z = -5 here; WorldToViewportPoint negates it back to 5.
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(rigid);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix(aspect) * view;
    // w is 0 for a point level with the camera, and the tiny stand-by divisor avoids dividing by
    // zero.
    float w = clip.w != 0.f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

}  // namespace jd
