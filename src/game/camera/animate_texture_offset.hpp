#pragma once
// Scenery: scrolls a material's texture every frame (the arrows running along a speed pad). Several
// pieces sharing one material scroll it together.
#include <memory>
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Material;

class AnimateTextureOffset : public Component {
public:
    JD_COMPONENT(AnimateTextureOffset)

    // Scene data: the property scrolled (from GetData), the shared material and the speed in texture
    // units per second. Empty `mat`: the material of the renderer on this object.
    int texturePropertyID = 0;
    AssetName mat;
    float Speed = 0.5f;
    Vector2 Offset{0.f};
    float _offsetY = 0.f;
    const std::string texturePropertyName = "_MainTex";

    void Awake() override;
    void LateUpdate() override;
    // Authoring action: the property id of `texturePropertyName`.
    void GetData();

private:
    std::shared_ptr<Material> material_;
    bool reported_ = false;
};

}  // namespace jd
