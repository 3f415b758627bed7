#include "game/player/soft_body.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

void SoftBody::Start() {
    if (!renderer) renderer = GetComponent<MeshRenderer>();
    MeshRenderer* r = renderer.get();
    if (!r) {
        Log::Error("SoftBody: no mesh renderer on '" + gameObject()->path() + "'; it does not wobble");
        return;
    }
    if (!meshFilter) meshFilter = GetComponent<ProceduralMesh>();
    if (!meshFilter) {
        // The rest shape is the primitive the renderer drew; this object gets a copy it can deform.
        ProceduralMesh* own = gameObject()->AddComponent<ProceduralMesh>();
        own->SetFromPrimitive(r->mesh == PrimitiveMesh::Custom ? PrimitiveMesh::Sphere : r->mesh, segments);
        r->mesh = PrimitiveMesh::Custom;
        meshFilter = own;
    }
    if (!(Mass > 0.f)) {
        Log::Error("SoftBody: Mass must be positive on '" + gameObject()->path() + "'; using 1");
        Mass = 1.f;
    }
    OriginalMesh = meshFilter->data.vertices;
    vertexArray = OriginalMesh;
    const size_t n = OriginalMesh.size();
    // The step runs eight vertices at a time; the last batch is filled up with copies of the last vertex,
    // which move exactly as it does and so change neither the output nor its box.
    const size_t lanes = (n + 7) / 8 * 8;
    for (auto* a : {&rx_, &ry_, &rz_, &px_, &py_, &pz_}) a->resize(lanes);
    for (auto* a : {&vx_, &vy_, &vz_}) a->assign(lanes, 0.f);
    const Matrix4 toWorld = transform()->localToWorldMatrix();
    for (size_t i = 0; i < lanes; ++i) {
        const Vector3 r = OriginalMesh[std::min(i, n - 1)];
        const Vector3 w = Vector3(toWorld * Vector4(r, 1.f));
        rx_[i] = r.x, ry_[i] = r.y, rz_[i] = r.z;
        px_[i] = w.x, py_[i] = w.y, pz_[i] = w.z;
    }
}

namespace {
// Eight floats in one register (a GCC/Clang vector extension: plain arithmetic, lane access, and ?: with
// a comparison as a per-lane select). The step is written once, over float and over eight lanes.
using V8 = float __attribute__((vector_size(32)));
using V4 = float __attribute__((vector_size(16)));

// By reference: an eight-float value crossing a call would depend on the target's calling convention.
struct Lanes {
    [[gnu::always_inline]] static void Load(V8& v, const float* p) { std::memcpy(&v, p, sizeof v); }
    [[gnu::always_inline]] static void Store(float* p, const V4& v) { std::memcpy(p, &v, sizeof v); }
    [[gnu::always_inline]] static void Store(float* p, const V8& v) { std::memcpy(p, &v, sizeof v); }
};

struct SpringStep {
    float w[12], l[9];  // world affine rows (x, y, z rows of four) and the local linear rows
    float top, perHeight, base, d, ad, c, settle2;
    const float *rx, *ry, *rz;
    float *px, *py, *pz, *vx, *vy, *vz, *out;
    // The box around what was written, for the next step's bounds, lane by lane.
    V8 lo[3] = {V8{} + 1e30f, V8{} + 1e30f, V8{} + 1e30f}, hi[3] = {V8{} - 1e30f, V8{} - 1e30f, V8{} - 1e30f};

    // JellyVertex::Shake for the eight vertices at i, rearranged with the constants folded: with
    // e = target - position, the new velocity is v d + e s d / m, the settle test is on v' + e s (1 + 1/m),
    // and the vertex's lag in the object's space is L (v' - e), L the world-to-local rotation and scale.
    // The lag, weighted by height, is written as x, y, z of each vertex to o.
    // Always inlined, so that each build of RunAll compiles it for its own registers.
    [[gnu::always_inline]] void Run(size_t i, float* o) {
        using L = Lanes;
        V8 Rx, Ry, Rz, Px, Py, Pz, Vx, Vy, Vz;
        L::Load(Rx, rx + i), L::Load(Ry, ry + i), L::Load(Rz, rz + i);
        L::Load(Px, px + i), L::Load(Py, py + i), L::Load(Pz, pz + i);
        L::Load(Vx, vx + i), L::Load(Vy, vy + i), L::Load(Vz, vz + i);
        const V8 tx = w[0] * Rx + w[1] * Ry + w[2] * Rz + w[3];
        const V8 ty = w[4] * Rx + w[5] * Ry + w[6] * Rz + w[7];
        const V8 tz = w[8] * Rx + w[9] * Ry + w[10] * Rz + w[11];
        const V8 ex = tx - Px, ey = ty - Py, ez = tz - Pz;
        Vx = Vx * d + ex * ad, Vy = Vy * d + ey * ad, Vz = Vz * d + ez * ad;
        L::Store(vx + i, Vx), L::Store(vy + i, Vy), L::Store(vz + i, Vz);
        const V8 qx = Vx + ex * c, qy = Vy + ey * c, qz = Vz + ez * c;
        const auto settled = qx * qx + qy * qy + qz * qz < settle2;
        Px = settled ? tx : Px + Vx, Py = settled ? ty : Py + Vy, Pz = settled ? tz : Pz + Vz;
        L::Store(px + i, Px), L::Store(py + i, Py), L::Store(pz + i, Pz);
        const V8 gx = Vx - ex, gy = Vy - ey, gz = Vz - ez;
        V8 k = base - (top - ty) * perHeight;
        k = k < 0.f ? V8{} : k;
        k = k > 1.f ? V8{} + 1.f : k;
        k = settled ? V8{} : k;  // exactly the rest shape, no round trip through world space
        const V8 ox = Rx + (l[0] * gx + l[1] * gy + l[2] * gz) * k;
        const V8 oy = Ry + (l[3] * gx + l[4] * gy + l[5] * gz) * k;
        const V8 oz = Rz + (l[6] * gx + l[7] * gy + l[8] * gz) * k;
        Interleave(o, __builtin_shufflevector(ox, ox, 0, 1, 2, 3), __builtin_shufflevector(oy, oy, 0, 1, 2, 3),
                   __builtin_shufflevector(oz, oz, 0, 1, 2, 3));
        Interleave(o + 12, __builtin_shufflevector(ox, ox, 4, 5, 6, 7), __builtin_shufflevector(oy, oy, 4, 5, 6, 7),
                   __builtin_shufflevector(oz, oz, 4, 5, 6, 7));
        lo[0] = ox < lo[0] ? ox : lo[0], lo[1] = oy < lo[1] ? oy : lo[1], lo[2] = oz < lo[2] ? oz : lo[2];
        hi[0] = ox > hi[0] ? ox : hi[0], hi[1] = oy > hi[1] ? oy : hi[1], hi[2] = oz > hi[2] ? oz : hi[2];
    }

    // Four x, four y, four z in; x y z of four vertices out.
    [[gnu::always_inline]] static void Interleave(float* p, const V4& x, const V4& y, const V4& z) {
        const V4 xy = __builtin_shufflevector(x, y, 0, 4, 1, 5);
        Lanes::Store(p, __builtin_shufflevector(xy, z, 0, 1, 4, 2));
        const V4 yz = __builtin_shufflevector(y, z, 1, 5, 2, 6);
        Lanes::Store(p + 4, __builtin_shufflevector(yz, x, 0, 1, 6, 2));
        const V4 zx = __builtin_shufflevector(z, x, 2, 7, 3, 3);
        Lanes::Store(p + 8, __builtin_shufflevector(zx, y, 0, 1, 7, 2));
    }

    Bounds Written() const {
        float a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = lo[k][0], b[k] = hi[k][0];
            for (int j = 1; j < 8; ++j) a[k] = std::min(a[k], lo[k][j]), b[k] = std::max(b[k], hi[k][j]);
        }
        return Bounds::FromMinMax(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]));
    }
};

// A settled vertex's velocity keeps shrinking by the damping every step until it is subnormal, and x86
// cores take a slow path for every subnormal operand: a body at rest stepped at half speed. For the
// step only, subnormals count as zero (they are far below anything a vertex's position can show).
class FlushSubnormals {
public:
#if defined(__SSE__)
    FlushSubnormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    ~FlushSubnormals() { _mm_setcsr(saved_); }

private:
    static constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
    unsigned saved_;
#endif
};

// n vertices in batches of eight; the arrays hold whole batches, the output only n vertices, so the last
// batch is written aside and copied.
// The loop runs on a local copy: the compiler then knows the vertex stores cannot reach the constants and
// array pointers, and keeps them in registers instead of reloading them for every batch.
[[gnu::always_inline]] inline void RunEach(SpringStep& st, size_t n) {
    SpringStep s = st;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) s.Run(i, s.out + 3 * i);
    if (i < n) {
        float last[24];
        s.Run(i, last);
        std::memcpy(s.out + 3 * i, last, sizeof(float) * 3 * (n - i));
    }
    std::memcpy(st.lo, s.lo, sizeof st.lo);
    std::memcpy(st.hi, s.hi, sizeof st.hi);
}

// Built for the machine's widest registers where it has them (AVX2 with fused multiply-adds, about a
// tenth fewer instructions), plain SSE elsewhere; the two differ only in the last bit of a product.
// The build is chosen at the first step, not by target_clones: its ifunc resolver runs while the
// program is loaded, before a sanitizer's runtime is up, and ThreadSanitizer programs died before main.
__attribute__((optimize("fp-contract=fast"))) void RunAllPlain(SpringStep& st, size_t n) { RunEach(st, n); }
#if defined(__x86_64__)
__attribute__((target("arch=x86-64-v3"), optimize("fp-contract=fast"))) void RunAllWide(SpringStep& st, size_t n) {
    RunEach(st, n);
}
void RunAll(SpringStep& st, size_t n) {
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
    wide ? RunAllWide(st, n) : RunAllPlain(st, n);
}
#else
void RunAll(SpringStep& st, size_t n) { RunAllPlain(st, n); }
#endif
}  // namespace

// JellyVertex::Shake for every vertex, then the weighted lag back in local space, eight vertices at a
// time.
void SoftBody::FixedUpdate() {
    ProceduralMesh* mesh = meshFilter.get();
    MeshRenderer* r = renderer.get();
    const size_t n = OriginalMesh.size();
    if (!mesh || !r || n == 0) return;
    // One matrix each way per step; the bounds are those the renderer had before this step's change.
    const Matrix4 W = transform()->localToWorldMatrix();
    const glm::mat3 L = glm::inverse(glm::mat3(W));  // the lag needs the rotation and scale only
    // The renderer's world box, from the box of the mesh this step wrote last time (the same box the
    // renderer would compute from the mesh, without walking the vertices again).
    // Only its height is needed: the y of the box's centre and the y reach of its three half-axes.
    float top, height;
    if (hasWritten_) {
        const Vector3 c = written_.center, e = written_.extents;
        const float reach = std::fabs(W[0][1]) * e.x + std::fabs(W[1][1]) * e.y + std::fabs(W[2][1]) * e.z;
        top = W[0][1] * c.x + W[1][1] * c.y + W[2][1] * c.z + W[3][1] + reach;
        height = 2.f * reach;
    } else {
        const Bounds b = r->bounds();
        top = b.max().y;
        height = b.size().y;
    }
    SpringStep st;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) st.w[4 * row + col] = W[col][row];
        for (int col = 0; col < 3; ++col) st.l[3 * row + col] = L[col][row];
    }
    st.top = top;
    // A limb shrunk to nothing (cut off) has no height: it rests in its shape.
    st.perHeight = height > 1e-6f ? Intensity / height : 0.f;
    st.base = height > 1e-6f ? Intensity : 0.f;
    const float invM = 1.f / Mass;
    st.d = damping, st.ad = stiffness * invM * damping, st.c = stiffness * (1.f + invM);
    st.settle2 = JellyVertex::kSettle * JellyVertex::kSettle;
    st.rx = rx_.data(), st.ry = ry_.data(), st.rz = rz_.data();
    st.px = px_.data(), st.py = py_.data(), st.pz = pz_.data();
    st.vx = vx_.data(), st.vy = vy_.data(), st.vz = vz_.data();
    st.out = &vertexArray[0].x;
    {
        FlushSubnormals fast;
        RunAll(st, n);
    }
    written_ = st.Written();
    hasWritten_ = true;
    mesh->data.vertices.swap(vertexArray);
    mesh->MarkChanged();
    vertexArray.resize(n);
}

}  // namespace jd
