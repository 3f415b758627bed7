/*
 * Scrolls a texture along its second axis. Awake settles the property id and the material, looked
 * up by name or else taken from this object's renderer; LateUpdate then adds frame time times
 * Speed to a running offset and writes it to the material. With no material it logs once and the
 * offset stands still.
 */
#include "game/camera/animate_texture_offset.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

void AnimateTextureOffset::Awake() {
    if (texturePropertyID == 0) GetData();
    if (!mat.empty()) {
        material_ = Materials::Find(mat.name);
    } else if (Renderer* r = GetComponent<Renderer>()) {
        material_ = r->material();
    }
}

void AnimateTextureOffset::GetData() { texturePropertyID = Shader::PropertyToID(texturePropertyName); }

void AnimateTextureOffset::LateUpdate() {
    if (!material_) {
        if (!reported_)
            Log::Error("AnimateTextureOffset: no material " + (mat.empty() ? std::string("on this object") : "'" + mat.name + "'") +
                       " at " + gameObject()->path() + "; the texture stays still");
        reported_ = true;
        return;
    }
    _offsetY += Time::deltaTime * Speed;
    Offset = Vector2(0.f, _offsetY);
    material_->SetTextureOffset(texturePropertyID, Offset);
}

}  // namespace jd
