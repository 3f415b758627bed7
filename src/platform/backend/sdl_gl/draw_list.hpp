#pragma once
// The CPU half of drawing a frame: walks the scene and builds what the GL half draws, with no GL call.
// Meshes are culled against the camera, opaque ones sorted by state, translucent ones back to front;
// trails, particles and contact shadows become ready-made triangles.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/renderer.hpp"

namespace jd {
class Material;
class ProceduralMesh;
class GameObject;
}  // namespace jd

namespace jd::gfx {

// Textures are made from their names; an unknown name draws untextured.
enum class Pattern : uint8_t { None, Checker, Stripes, Grid, Dots, Noise, Bricks, Wood, Arrows, Goo, Count };
Pattern PatternFromName(std::string_view name);

struct SkyGradient {
    Vector3 top{0.25f, 0.55f, 0.95f};
    Vector3 horizon{0.7f, 0.88f, 1.f};
    Vector3 bottom{0.55f, 0.7f, 0.85f};
    float stars = 0.f;  // 0..1
};
// The gradient for a sky material: its _TopColor/_HorizonColor/_BottomColor when set, else the preset
// its name asks for (Blue, Evening, Sunset, Night, Mixcolors); unknown names get Blue.
SkyGradient SkyFor(std::string_view name, const Material* m);

struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    const ProceduralMesh* custom = nullptr;  // mesh == Custom
    uint64_t customId = 0;
    uint64_t customVersion = 0;
    Matrix4 model{1.f};
    Vector4 color{1.f};  // alpha after the material's transparency
    float gloss = 0.5f;
    Pattern pattern = Pattern::None;
    Vector2 texOffset{0.f};
    Vector2 texScale{1.f};
    float viewDepth = 0.f;  // distance along the view direction
    bool unlit = false;
    bool jelly = false;  // drawn solid with the translucent look
    int feet = -1;       // first of the two foot matrices in SceneDrawList::feet, or none
};

// Vertices of the effect triangles (trails, particles, shadows). uv spans -1..1 across a sprite;
// kind: 0 soft round, 1 hard square, 2 ribbon (no shape), 3 shadow blob.
struct EffectVertex {
    Vector3 pos;
    Vector4 color;
    Vector2 uv;
    float kind;
};

struct SceneDrawList {
    bool hasCamera = false;
    Matrix4 view{1.f}, proj{1.f}, viewProj{1.f};
    Vector3 cameraPos{0.f};
    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    float fovY = 60.f;
    bool skyGradient = false;
    SkyGradient sky;
    Vector4 clearColor{0.19f, 0.3f, 0.47f, 1.f};
    Vector3 toLight{0.3f, 0.8f, -0.5f};
    Vector3 lightColor{1.f};
    Vector3 ambient{0.4f};
    bool fog = false;
    Vector3 fogColor{0.5f};
    float fogStart = 0.f, fogEnd = 300.f;

    // World-to-local matrices of a jelly body's feet, two per material that carries them
    // (_LeftFootWorldToLocal, _RightFootWorldToLocal): the jelly pools, deeper and glossier, around them.
    static constexpr int kMaxFeet = 8;
    std::vector<Matrix4> feet;
    std::vector<MeshDraw> opaque;       // by mesh, then front to back
    std::vector<MeshDraw> translucent;  // back to front
    std::vector<EffectVertex> shadows;  // triangles
    std::vector<EffectVertex> effects;  // trails then particles, triangles

    int culled = 0;
    void Clear();
};

// Builds the list for the main camera (none: hasCamera false, nothing else filled). `aspect` is the
// game viewport's width / height. `out` is reused: no allocation once warm.
void CollectScene(SceneDrawList& out, float aspect);

}  // namespace jd::gfx
