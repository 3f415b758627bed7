/*
 * Works out the boxes of renderers and looks after their first material. A world box starts from
 * localBounds(), constant for built-in shapes and measured from the vertices for Custom, and goes
 * through the object's transform; MeshBounds joins those of a hierarchy.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace jd {

Bounds PrimitiveBounds(PrimitiveMesh m) {
    switch (m) {
        case PrimitiveMesh::Cube:
        case PrimitiveMesh::Sphere: return {Vector3(0.f), Vector3(0.5f)};
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder: return {Vector3(0.f), Vector3(0.5f, 1.f, 0.5f)};
        case PrimitiveMesh::Plane: return {Vector3(0.f), Vector3(5.f, 0.f, 5.f)};
        case PrimitiveMesh::Quad: return {Vector3(0.f), Vector3(0.5f, 0.5f, 0.f)};
        case PrimitiveMesh::Custom: break;
    }
    return {};
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || !materials[0]) SetSharedMaterial(std::make_shared<Material>("Default-Material"));
    // A difference means another material was assigned, here or straight into `materials`, so it
    // is copied before the caller can change it.
    if (materials[0] != instance_) {
        instance_ = materials[0]->Clone();
        materials[0] = instance_;
    }
    return instance_;
}

Bounds Renderer::bounds() const { return localBounds().Transformed(transform()->localToWorldMatrix()); }

bool MeshBounds(const GameObject& root, Bounds& out, bool switchedOffToo, bool grow) {
    static thread_local std::vector<MeshRenderer*> rs;  // asked every frame: no allocation
    rs.clear();
    root.GetComponentsInChildren<MeshRenderer>(rs);
    bool any = false;
    for (const MeshRenderer* r : rs) {
        if (!switchedOffToo && !r->enabled()) continue;
        // Without `grow` the first box replaces `out` and later ones extend it, so an old value
        // never leaks in; with no renderer `out` stays as it was.
        if (grow || any) out.Encapsulate(r->bounds());
        else out = r->bounds();
        any = true;
    }
    return any;
}

Bounds MeshRenderer::localBounds() const {
    if (mesh != PrimitiveMesh::Custom) return PrimitiveBounds(mesh);
    auto* pm = GetComponent<ProceduralMesh>();
    return pm ? pm->bounds() : Bounds{};
}

}  // namespace jd
