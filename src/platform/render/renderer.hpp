#pragma once
// Renderers: what to draw on an object and with which materials.
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"

namespace jd {


// Built-in shapes, sized as usual: cube, sphere (diameter 1), capsule and cylinder (height 2,
// diameter 1), plane (10 x 10 in xz, facing +y), quad (1 x 1 in xy, facing -z). Custom draws the
// ProceduralMesh on the same object.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Custom };
Bounds PrimitiveBounds(PrimitiveMesh m);

class Renderer : public Component {
public:
    std::string_view TypeName() const override { return "Renderer"; }

    // Shared instances until material() gives this renderer a copy of its own.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use; later calls return the same
    // copy until another material is assigned. With no material at all a default one is made.
    std::shared_ptr<Material> material();
    // Assigns the first material as is (the next material() call copies it again).
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // Box in the object's own space, and around the object in the world.
    virtual Bounds localBounds() const { return {}; }
    Bounds bounds() const;

private:
    std::shared_ptr<Material> instance_;
};

class MeshRenderer final : public Renderer {
public:
    std::string_view TypeName() const override { return "MeshRenderer"; }
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Bounds localBounds() const override;
};

// The world box around the mesh renderers on `root` and its active children: those that draw, and with
// `switchedOffToo` those switched off as well (a runner hidden for a moment still has a place). Grows
// `out` when `grow`, else replaces it. False when there is none.
bool MeshBounds(const GameObject& root, Bounds& out, bool switchedOffToo = false, bool grow = false);

}  // namespace jd
