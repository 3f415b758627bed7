#include "platform/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"

namespace jd {

namespace {
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> all;
    return all;
}
}  // namespace

void Camera::OnEnable() {
    auto& all = Registry();
    std::erase_if(all, [](const Ref<Camera>& r) { return !r; });
    all.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& r : Registry())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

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
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(rigid);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix(aspect) * view;
    float w = clip.w != 0.f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

}  // namespace jd
