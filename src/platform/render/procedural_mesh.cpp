/*
 * Fills and measures plain mesh arrays. BuildPrimitive picks a helper for the shape and hands it
 * an empty mesh to append to; sphere and capsule share the ring helper and differ just in the
 * rings they list. Where two faces meet at a hard edge the helpers repeat the vertices, since a
 * vertex holds one normal. The sizes must agree with PrimitiveBounds, which states them
 * separately.
 */
#include "platform/render/procedural_mesh.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/math/math.hpp"

namespace jd {

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

// The cross product is as long as twice the triangle's area, so adding it unnormalised gives the
// weighting: area 2 pulls four times as hard as area 0.5. Smoothing goes by index, so corners
// repeated for a hard edge, as in Cube, stay hard.
void MeshData::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.f));
    // Testing t + 2 avoids size() - 2, which would wrap around for an empty list, and skips
    // leftover indices that make no whole triangle.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex without triangles, or whose triangles have no area or cancel out, has no
        // direction to normalise, so it points up.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

// Stops at the first mismatch and leaves `why` untouched on success. Empty arrays pass.
bool MeshData::Validate(std::string* why) const {
    auto fail = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    if (indices.size() % 3 != 0) return fail(Str(indices.size(), " indices do not make whole triangles"));
    for (uint32_t i : indices)
        if (i >= vertices.size()) return fail(Str("index ", i, " is past the ", vertices.size(), " vertices"));
    if (!normals.empty() && normals.size() != vertices.size())
        return fail(Str(normals.size(), " normals for ", vertices.size(), " vertices"));
    if (!uv.empty() && uv.size() != vertices.size())
        return fail(Str(uv.size(), " texture coordinates for ", vertices.size(), " vertices"));
    return true;
}

namespace {
void Cube(MeshData& m) {
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // Each face: normal n and in-plane axes u, v with cross(u, v) = n.
    const Vector3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
    for (auto& f : faces) {
        uint32_t base = uint32_t(m.vertices.size());
        const Vector3 n = f[0], u = f[1], v = f[2];
        // The corners run round the face from u towards v, so base, base + 1, base + 2 faces along
        // n. With n = X, corner (-1, -1) lands at (0.5, -0.5, -0.5).
        const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : s) {
            m.vertices.push_back(0.5f * (n + c[0] * u + c[1] * v));
            m.normals.push_back(n);
            m.uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Rings from the top (theta 0) to the bottom (theta pi); each ring gets a y shift (the capsule's
// halves) and the grid between rings is stitched outward-facing.
void Rings(MeshData& m, int segments, const std::vector<std::pair<float, float>>& ringThetaShift) {
    uint32_t base = uint32_t(m.vertices.size());
    const int rings = int(ringThetaShift.size());
    for (int i = 0; i < rings; ++i) {
        auto [theta, shift] = ringThetaShift[size_t(i)];
        // The last column repeats the first one's positions with u = 1 instead of 0; a shared
        // vertex would squeeze the texture backwards into the last strip.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.f * math::kPi * float(j) / float(segments);
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            m.vertices.push_back(0.5f * n + Vector3(0, shift, 0));
            m.normals.push_back(n);
            // v follows the ring's number, not its height. The division needs two rings or more;
            // the callers pass at least five.
            m.uv.push_back({float(j) / float(segments), 1.f - float(i) / float(rings - 1)});
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (int i = 0; i + 1 < rings; ++i) {
        bool topPole = ringThetaShift[size_t(i)].first <= 0.f;
        bool bottomPole = ringThetaShift[size_t(i + 1)].first >= math::kPi;
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            // a and b lie on the upper ring, d and c under them. At a pole the ring's points
            // coincide, so the triangle with two corners there has no area and is left out.
            uint32_t a = base + uint32_t(i) * row + j, b = a + 1, d = a + row, c = d + 1;
            if (!topPole) m.indices.insert(m.indices.end(), {a, b, c});
            if (!bottomPole) m.indices.insert(m.indices.end(), {a, c, d});
        }
    }
}

// Side vertices come in pairs, bottom then top. The caps need rims of their own because their
// normals point along y: 24 segments make 50 side vertices and 26 per cap, 102 in all.
void Cylinder(MeshData& m, int segments) {
    uint32_t base = uint32_t(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.f * math::kPi * float(j) / float(segments);
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        for (float y : {-1.f, 1.f}) {
            m.vertices.push_back(0.5f * n + Vector3(0, y, 0));
            m.normals.push_back(n);
            m.uv.push_back({float(j) / float(segments), y > 0 ? 1.f : 0.f});
        }
    }
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
        uint32_t b0 = base + 2 * j, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        m.indices.insert(m.indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    for (float y : {1.f, -1.f}) {
        Vector3 n(0, y, 0);
        uint32_t c = uint32_t(m.vertices.size());
        m.vertices.push_back(n);
        m.normals.push_back(n);
        m.uv.push_back({0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.f * math::kPi * float(j) / float(segments);
            m.vertices.push_back({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)});
            m.normals.push_back(n);
            m.uv.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            uint32_t r0 = c + 1 + j, r1 = r0 + 1;
            // Seen from outside, the rim runs opposite ways round on the two caps, so the order is
            // swapped to face both outward.
            if (y > 0)
                m.indices.insert(m.indices.end(), {c, r1, r0});
            else
                m.indices.insert(m.indices.end(), {c, r0, r1});
        }
    }
}

void Plane(MeshData& m) {
    const int n = 10;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            m.vertices.push_back({-5.f + float(i), 0.f, -5.f + float(j)});
            m.normals.push_back({0, 1, 0});
            m.uv.push_back({float(i) / n, float(j) / n});
        }
    const uint32_t row = n + 1;
    for (uint32_t i = 0; i < uint32_t(n); ++i)
        for (uint32_t j = 0; j < uint32_t(n); ++j) {
            // Counts from vertex 0 without a base, so the mesh must arrive empty.
            uint32_t a = i * row + j, b = a + 1, d = a + row, c = d + 1;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
}

void Quad(MeshData& m) {
    m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.normals.assign(4, Vector3(0, 0, -1));
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // 0, 2, 1 rather than 0, 1, 2 turns the face towards -z, like its normals.
    m.indices = {0, 2, 1, 0, 3, 2};
}
}  // namespace

MeshData BuildPrimitive(PrimitiveMesh shape, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    // 24 segments give 6; 3 would give 0, hence the minimum of 2.
    const int half = std::max(segments / 4, 2);  // rings per hemisphere
    switch (shape) {
        case PrimitiveMesh::Cube: Cube(m); break;
        case PrimitiveMesh::Sphere: {
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= 2 * half; ++i) rings.push_back({math::kPi * float(i) / float(2 * half), 0.f});
            Rings(m, segments, rings);
            break;
        }
        case PrimitiveMesh::Capsule: {
            // Two hemispheres half a unit up and down; the band between the equators is the side.
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= half; ++i) rings.push_back({0.5f * math::kPi * float(i) / float(half), 0.5f});
            for (int i = 0; i <= half; ++i) rings.push_back({0.5f * math::kPi * (1.f + float(i) / float(half)), -0.5f});
            Rings(m, segments, rings);
            break;
        }
        case PrimitiveMesh::Cylinder: Cylinder(m, segments); break;
        case PrimitiveMesh::Plane: Plane(m); break;
        case PrimitiveMesh::Quad: Quad(m); break;
        case PrimitiveMesh::Custom: break;
    }
    return m;
}

}  // namespace jd
