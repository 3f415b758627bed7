#pragma once
// Feeds the world-to-local matrices of named objects to a renderer's shared material every frame, for
// shaders that work in those objects' space (the blob's feet for its splat-aware jelly material).
#include <memory>
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Material;
class Renderer;

struct NameTransformPair {
    std::string name;  // the material's matrix property
    Ref<Transform> transform;
};

class TransformProvider : public Component {
public:
    JD_COMPONENT(TransformProvider)

    // Start, not Awake: the blob's material is the one the level's reset dressed it in.
    void Start() override;
    void Update() override;

    Material* feeds() const { return material.get(); }

private:
    friend struct TransformProviderFields;
    Ref<Renderer> targetRenderer;
    std::vector<NameTransformPair> pairs;
    std::shared_ptr<Material> material;
    std::vector<Matrix4> matrices;
};

}  // namespace jd
