#pragma once
// Meshes as arrays. Triangles wind counter-clockwise around their outward normal: for a triangle
// (a, b, c), cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<uint32_t> indices; // three per triangle

    Bounds ComputeBounds() const;
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // False (with the reason) when the arrays do not fit together; backends draw only valid meshes.
    bool Validate(std::string* why = nullptr) const;
};

// Geometry of a built-in shape (sizes as PrimitiveBounds); `segments` around curved shapes, at least 3.
MeshData BuildPrimitive(PrimitiveMesh shape, int segments = 24);

// A mesh that game code may change every step (the soft body wobble). Change the arrays, then call
// MarkChanged() so the backend uploads them again; the Set* helpers do that themselves.
class ProceduralMesh final : public Component {
public:
    std::string_view TypeName() const override { return "ProceduralMesh"; }

    MeshData data;

    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    void SetVertices(std::vector<Vector3> v) {
        data.vertices = std::move(v);
        MarkChanged();
    }
    void SetFromPrimitive(PrimitiveMesh shape, int segments = 24) {
        data = BuildPrimitive(shape, segments);
        MarkChanged();
    }
    void RecalculateNormals() {
        data.RecalculateNormals();
        MarkChanged();
    }
    Bounds bounds() const { return data.ComputeBounds(); }

private:
    uint64_t version_ = 1;
};

}  // namespace jd
