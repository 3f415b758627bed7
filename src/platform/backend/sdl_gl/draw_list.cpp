/*
 * Turns the live scene into flat lists that can be drawn without looking at a game object again.
 * CollectScene empties the list, takes camera, sky, fog and ambient light, then walks the active
 * objects once: meshes are culled, coloured from their material and sorted into opaque or
 * translucent, while trails and particles become triangles on the spot. The same walk gathers the
 * box of each tagged character and of the visible solid surfaces. Contact shadows need both sets
 * complete, so they come last. FeetOf and CollectScene keep static scratch storage, so two
 * collections must not run at the same time.
 */
#include "platform/backend/sdl_gl/draw_list.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"

namespace jd::gfx {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a signed
// char holds for bytes outside ASCII.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The six clip planes, built from the rows of the view-projection matrix. A point is inside when
// x, y and z all lie between -w and w, so for the left side row 3 + row 0 must give at least 0.
// The planes are not normalised; Visible only looks at a sign, and every term in its sum scales
// with the same length.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        Vector4 row[4];
        // glm indexes by column first, so row i is gathered across the four columns.
        for (int i = 0; i < 4; ++i) row[i] = Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
        planes[0] = row[3] + row[0];
        planes[1] = row[3] - row[0];
        planes[2] = row[3] + row[1];
        planes[3] = row[3] - row[1];
        planes[4] = row[3] + row[2];
        planes[5] = row[3] - row[2];
    }
    // r is the reach of the box along the plane normal, so a box is dropped only when its
    // innermost corner is still outside one plane. With n = (1, 0, 0), w = 5, centre x = -7 and
    // half width 1 the sum is -7 + 5 + 1 = -1: culled. With half width 3 it is 1 and the box
    // stays. A box near a frustum corner may pass unseen, which costs only a draw.
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
            if (glm::dot(n, b.center) + p.w + r < 0.f) return false;
        }
        return true;
    }
};

// The tagged character an object belongs to (for the contact shadow), or none.
const GameObject* CharacterOf(const GameObject* go) {
    const GameObject* found = nullptr;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        // Overwritten on the way up, so the outermost tagged ancestor wins and nested tagged parts
        // share one shadow.
        if (o->tag == "Player" || o->tag == "AI") found = o;
    }
    return found;
}

// Starts inside out, so the first glm::min and glm::max simply take over the first mesh's bounds.
struct CharacterBox {
    const GameObject* root;
    Vector3 lo{1e30f}, hi{-1e30f};
};

// The corners must run around the quad in the order of kUv. Both triangles share the diagonal from
// corner 0 to corner 2, so another order would fold the quad over itself.
void PushQuad(std::vector<EffectVertex>& out, const Vector3 c[4], const Vector4& col, float kind) {
    static constexpr Vector2 kUv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kIdx) out.push_back({c[i], col, kUv[i], kind});
}

// Builds a ribbon turned to the camera: at every point the sideways direction is perpendicular to
// both the trail and the line to the eye. Each pair of neighbours gives two triangles, so n points
// add (n - 1) * 6 vertices. A trail time of zero or less is refused because it is a divisor below.
void AddTrail(SceneDrawList& out, TrailRenderer& tr) {
    const auto& pts = tr.points();
    if (pts.size() < 2 || tr.time <= 0.f) return;
    Color tint = Color::White();
    if (auto m = tr.sharedMaterial()) tint = m->color;
    const double now = Time::time;
    const size_t n = pts.size();
    Vector3 prevL{0.f}, prevR{0.f};
    Vector4 prevC{0.f};
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = pts[i].position;
        // Takes the neighbours on both sides so the ribbon bends evenly; at either end the clamped
        // index leaves a one-sided difference.
        Vector3 tangent = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        Vector3 toCam = out.cameraPos - p;
        Vector3 side = glm::cross(tangent, toCam);
        float len = glm::length(side);
        // The cross product vanishes when the trail is seen end-on or points coincide; a fixed
        // axis then avoids dividing by zero.
        side = len > 1e-6f ? side / len : Vector3(1, 0, 0);
        // With a trail time of 2 s, a point laid 0.5 s ago gets 0.25: a quarter of the way from
        // start to end width and colour.
        float age = math::Clamp01(float((now - pts[i].time) / double(tr.time)));
        float w = math::LerpUnclamped(tr.startWidth, tr.endWidth, age) * 0.5f;
        Color c = math::Lerp(tr.startColor, tr.endColor, age);
        Vector4 col(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
        Vector3 l = p - side * w, r = p + side * w;
        if (i > 0) {
            EffectVertex v[6] = {{prevL, prevC, {-1, 0}, 2}, {prevR, prevC, {1, 0}, 2}, {r, col, {1, 0}, 2},
                                 {prevL, prevC, {-1, 0}, 2}, {r, col, {1, 0}, 2},     {l, col, {-1, 0}, 2}};
            out.effects.insert(out.effects.end(), v, v + 6);
        }
        prevL = l;
        prevR = r;
        prevC = col;
    }
}

// Spans each particle's quad with the camera's right and up vectors, so it faces the screen. The
// shape is chosen once for the whole system, from the material's name and texture name together.
void AddParticles(SceneDrawList& out, ParticleSystem& ps, const Vector3& camRight, const Vector3& camUp) {
    const auto& parts = ps.particles();
    if (parts.empty()) return;
    Color tint = Color::White();
    float kind = 0.f;
    if (ps.material) {
        tint = ps.material->color;
        std::string n = Lower(ps.material->name + " " + ps.material->mainTexture);
        if (n.find("confetti") != std::string::npos || n.find("square") != std::string::npos) kind = 1.f;
    }
    for (const auto& p : parts) {
        // A lifetime of zero or less counts as fully aged, which avoids the division and makes the
        // fade 0.
        float life = p.lifetime > 0.f ? math::Clamp01(p.age / p.lifetime) : 1.f;
        float fade = 1.f - life * life;  // gone smoothly at the end of its life
        float h = p.size * 0.5f;
        Vector3 r = camRight * h, u = camUp * h;
        if (kind == 1.f) {
            // Confetti tumbles: spin the square and squash it as if it turned in the air.
            float seed = std::fmod(p.lifetime * 977.f + p.size * 131.f, 6.2831853f);  // fixed for the particle's life
            float ang = p.age * 6.f + seed;
            float cs = std::cos(ang), sn = std::sin(ang);
            // Stays between 0.35 and 1, so a square narrows but never collapses to a line.
            float squash = 0.35f + 0.65f * std::fabs(std::sin(p.age * 4.f + ang));
            Vector3 r2 = (r * cs + u * sn) * squash;
            Vector3 u2 = -r * sn + u * cs;
            r = r2;
            u = u2;
        }
        Vector3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        Vector4 col(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade);
        PushQuad(out.effects, c, col, kind);
    }
}

// The slot of `m`'s foot matrices in out.feet (added on first sight), or -1 when it carries none.
int FeetOf(SceneDrawList& out, const Material* m) {
    // Runs parallel to out.feet, one entry per pair of matrices. It outlives the frame, but only
    // the first feet.size() / 2 entries are compared, and Clear empties feet, so pointers left
    // from an earlier frame are not matched.
    static const Material* seen[SceneDrawList::kMaxFeet / 2];
    static constexpr std::string_view kLeft = "_LeftFootWorldToLocal", kRight = "_RightFootWorldToLocal";
    for (size_t i = 0; i < out.feet.size() / 2; ++i)
        if (seen[i] == m) return int(i * 2);
    // With kMaxFeet = 8 there is room for four materials; a fifth gets -1 and draws without foot
    // pools.
    if (out.feet.size() + 2 > size_t(SceneDrawList::kMaxFeet) || !m->HasProperty(kLeft) || !m->HasProperty(kRight))
        return -1;
    seen[out.feet.size() / 2] = m;
    out.feet.push_back(m->GetMatrix(kLeft));
    out.feet.push_back(m->GetMatrix(kRight));
    return int(out.feet.size()) - 2;
}

}  // namespace

// Matches by substring, and the first table entry found wins: "Wood_Dots" gives Dots because "dot"
// stands before "wood". Reordering the table can change how a name draws.
Pattern PatternFromName(std::string_view name) {
    if (name.empty()) return Pattern::None;
    std::string n = Lower(name);
    static constexpr std::pair<const char*, Pattern> kNames[] = {
        {"checker", Pattern::Checker}, {"stripe", Pattern::Stripes}, {"grid", Pattern::Grid},
        {"dot", Pattern::Dots},         {"noise", Pattern::Noise},    {"brick", Pattern::Bricks},
        {"wood", Pattern::Wood},        {"arrow", Pattern::Arrows},   {"goo", Pattern::Goo}};
    for (auto& [key, p] : kNames)
        if (n.find(key) != std::string::npos) return p;
    return Pattern::None;
}

// The preset comes first and the material then replaces colour by colour, so one that has only
// _TopColor keeps the preset's horizon and bottom. `m` may be null.
SkyGradient SkyFor(std::string_view name, const Material* m) {
    SkyGradient g;
    std::string n = Lower(name);
    if (n.find("evening") != std::string::npos) {
        g.top = {0.22f, 0.2f, 0.58f};
        g.horizon = {0.98f, 0.6f, 0.56f};
        g.bottom = {0.62f, 0.42f, 0.6f};
    } else if (n.find("sunset") != std::string::npos) {
        g.top = {0.9f, 0.34f, 0.46f};
        g.horizon = {1.f, 0.8f, 0.42f};
        g.bottom = {1.f, 0.62f, 0.42f};
    } else if (n.find("night") != std::string::npos) {
        g.top = {0.03f, 0.05f, 0.18f};
        g.horizon = {0.2f, 0.22f, 0.5f};
        g.bottom = {0.1f, 0.12f, 0.3f};
        g.stars = 1.f;
    } else if (n.find("mix") != std::string::npos) {
        g.top = {0.42f, 0.32f, 0.95f};
        g.horizon = {1.f, 0.56f, 0.8f};
        g.bottom = {0.34f, 0.86f, 0.86f};
    }
    if (m) {
        if (m->HasProperty("_TopColor")) g.top = Rgb(m->GetColor("_TopColor"));
        if (m->HasProperty("_HorizonColor")) g.horizon = Rgb(m->GetColor("_HorizonColor"));
        if (m->HasProperty("_BottomColor")) g.bottom = Rgb(m->GetColor("_BottomColor"));
    }
    return g;
}

// std::vector::clear keeps the capacity, which is what lets a reused list stop allocating.
void SceneDrawList::Clear() {
    hasCamera = false;
    skyGradient = false;
    feet.clear();
    opaque.clear();
    translucent.clear();
    shadows.clear();
    effects.clear();
    culled = 0;
}

void CollectScene(SceneDrawList& out, float aspect) {
    out.Clear();
    Camera* cam = Camera::main();
    if (!cam || !Engine::Current()) return;
    out.hasCamera = true;
    Transform* ct = cam->transform();
    out.view = cam->worldToCameraMatrix();
    out.proj = cam->projectionMatrix(aspect);
    out.viewProj = out.proj * out.view;
    out.cameraPos = ct->position();
    out.cameraForward = ct->forward();
    const Vector3 camRight = ct->right(), camUp = ct->up();
    out.cameraRight = camRight;
    out.cameraUp = camUp;
    out.fovY = cam->fieldOfView;

    out.clearColor = {cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1.f};
    if (cam->clearFlags == Camera::ClearFlags::Skybox && !RenderSettings::skybox.empty()) {
        auto m = Materials::Find(RenderSettings::skybox);
        out.sky = SkyFor(RenderSettings::skybox, m.get());
        out.skyGradient = true;
    }
    out.fog = RenderSettings::fog;
    out.fogColor = Rgb(RenderSettings::fogColor);
    out.fogStart = RenderSettings::fogStartDistance;
    // Keeps the range at least 0.01 wide even when the two settings are equal or swapped, since
    // the fog formula divides by it.
    out.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 0.01f);
    out.ambient = Rgb(RenderSettings::ambientLight);

    const Frustum frustum(out.viewProj);
    bool haveLight = false;
    static std::vector<CharacterBox> chars;
    static std::vector<Bounds> grounds;
    chars.clear();
    grounds.clear();

    for (const auto& goPtr : Engine::Current()->objects()) {
        GameObject* go = goPtr.get();
        if (!go->activeInHierarchy()) continue;
        for (const auto& comp : go->components()) {
            Component* c = comp.get();
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c)) {
                if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                    MeshDraw d;
                    d.mesh = mr->mesh;
                    if (d.mesh == PrimitiveMesh::Custom) {
                        auto* pm = go->GetComponent<ProceduralMesh>();
                        if (!pm || pm->data.vertices.empty()) continue;
                        d.custom = pm;
                        // Id and version let the GL half keep one upload per component and renew
                        // it only when the version changes.
                        d.customId = pm->instanceId();
                        d.customVersion = pm->version();
                    }
                    d.model = go->transform()->localToWorldMatrix();
                    Bounds wb = mr->localBounds().Transformed(d.model);
                    const GameObject* owner = (go->tag == "Untagged" && !go->transform()->parent()) ? nullptr
                                                                                                   : CharacterOf(go);
                    if (owner) {
                        auto it = std::find_if(chars.begin(), chars.end(),
                                               [&](const CharacterBox& b) { return b.root == owner; });
                        if (it == chars.end()) it = chars.insert(chars.end(), CharacterBox{owner});
                        // Grown before the culling test, so limbs outside the view still count and
                        // the shadow does not shrink at the screen edge.
                        it->lo = glm::min(it->lo, wb.min());
                        it->hi = glm::max(it->hi, wb.max());
                    }
                    if (!frustum.Visible(wb)) {
                        ++out.culled;
                        continue;
                    }
                    const Material* m = mr->sharedMaterial().get();
                    float alpha = 1.f;
                    if (m) {
                        d.color = {m->color.r, m->color.g, m->color.b, m->color.a};
                        // An alpha of 0.8 with transparency 0.5 gives 0.4 and lands in the
                        // translucent list. From 0.999 up a mesh counts as opaque; at 0.003 or
                        // less it is not drawn.
                        alpha = m->color.a * (1.f - math::Clamp01(m->transparency));
                        d.gloss = m->glossiness;
                        d.pattern = PatternFromName(m->mainTexture);
                        d.texOffset = m->mainTextureOffset;
                        d.texScale = m->mainTextureScale;
                        d.unlit = m->shader.find("Unlit") != std::string::npos;
                        // A jelly body is one soft solid: its face, limbs and the track behind it never
                        // show through, however thin it looks; the shader gives it the translucent look.
                        d.jelly = m->shader == "Jelly";
                        if (d.jelly && alpha > 0.003f) alpha = 1.f;
                        if (d.jelly) d.feet = FeetOf(out, m);
                    }
                    d.color.w = alpha;
                    if (alpha <= 0.003f) continue;
                    Vector3 rel = Vector3(d.model[3]) - out.cameraPos;
                    d.viewDepth = glm::dot(rel, out.cameraForward);
                    if (alpha < 0.999f) {
                        out.translucent.push_back(d);
                    } else {
                        out.opaque.push_back(d);
                        // Characters and jelly are left out, so a body is never taken for the
                        // ground under itself.
                        if (!owner && !d.jelly) grounds.push_back(wb);
                    }
                } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
                    AddTrail(out, *tr);
                }
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                AddParticles(out, *ps, camRight, camUp);
            } else if (!haveLight) {
                // The first enabled directional light wins. Its forward is the way it shines, so
                // the negated vector points towards it.
                if (auto* l = dynamic_cast<Light*>(c); l && l->type == Light::Type::Directional) {
                    haveLight = true;
                    out.toLight = -glm::normalize(go->transform()->forward());
                    out.lightColor = Rgb(l->color) * l->intensity;
                }
            }
        }
    }

    // Custom meshes share one enum value, so among themselves they are ordered by depth alone.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;  // one instanced draw per mesh
        return a.viewDepth < b.viewDepth;              // front first: less overdraw
    });
    std::sort(out.translucent.begin(), out.translucent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

    // A soft round shadow on the highest surface under each character.
    for (const CharacterBox& ch : chars) {
        Vector3 center = (ch.lo + ch.hi) * 0.5f;
        float height = ch.hi.y - ch.lo.y;
        float ground = -1e30f;
        for (const Bounds& g : grounds) {
            Vector3 lo = g.min(), hi = g.max();
            if (center.x < lo.x || center.x > hi.x || center.z < lo.z || center.z > hi.z) continue;
            // For a character 1.8 high with its feet at 0 the limit is 0.45 + 0.05 = 0.5: a step
            // of 0.3 still counts as ground, a table top at 0.8 does not.
            if (hi.y > ch.lo.y + 0.25f * height + 0.05f) continue;  // above the feet: not what it stands on
            ground = std::max(ground, hi.y);
        }
        if (ground < -1e29f) continue;
        float radius = std::max(ch.hi.x - ch.lo.x, ch.hi.z - ch.lo.z) * 0.62f;
        float lift = std::max(0.f, ch.lo.y - ground);
        // A character 1 wide has radius 0.62. Lifted 0.93 above the ground it gets fade 1 - 0.93 /
        // 1.86 = 0.5, so the shadow grows to 0.62 * 1.2 = 0.744 and its alpha halves to 0.25.
        float fade = math::Clamp01(1.f - lift / std::max(3.f * radius, 0.5f));
        if (fade <= 0.f || radius <= 0.f) continue;
        radius *= 1.f + 0.4f * (1.f - fade);
        // Raised a little, so the shadow does not fight the surface for the same depth.
        float y = ground + 0.015f;
        Vector3 c[4] = {{center.x - radius, y, center.z - radius}, {center.x + radius, y, center.z - radius},
                        {center.x + radius, y, center.z + radius}, {center.x - radius, y, center.z + radius}};
        PushQuad(out.shadows, c, Vector4(0.05f, 0.04f, 0.12f, 0.5f * fade), 3.f);
    }
}

}  // namespace jd::gfx
