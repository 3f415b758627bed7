/*
 * Start takes the renderer's shared material and gives every pair a matrix slot; Update then sends
 * each live transform's inverse world matrix under the pair's name.
 */
#include "game/player/transform_provider.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

void TransformProvider::Start() {
    if (Renderer* r = targetRenderer.get()) {
        material = r->sharedMaterial();
        matrices.assign(pairs.size(), Matrix4(1.f));
    }
}

void TransformProvider::Update() {
    // Without a renderer at Start, material stays null and no matrix is ever sent.
    if (!targetRenderer || !material) return;
    for (size_t i = 0; i < pairs.size(); ++i) {
        Transform* t = pairs[i].transform.get();
        if (!t) continue;
        // Read right to left: scale, then rotation, then translation.
        matrices[i] = glm::translate(Matrix4(1.f), t->position()) * glm::mat4_cast(t->rotation()) *
                      glm::scale(Matrix4(1.f), t->lossyScale());
        material->SetMatrix(pairs[i].name, glm::inverse(matrices[i]));
    }
}

}  // namespace jd
