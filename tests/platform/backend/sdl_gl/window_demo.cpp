// window_demo: a level-like scene built in code and shown in a real window, so the window backend can be
// looked at (and checked under Xvfb) before the game's own scenes exist.
//
//   window_demo [--quit-after S] [--screenshot-at S:FILE.png]... [--sky NAME] [--extra N] [--check]
//
// --check: after the run, every screenshot must exist, decode, and show more than a flat colour; exits 1
// otherwise. The run's frame-time line is printed either way.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/audio/sound_synth.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/sdl_gl/dev_overlay.hpp"
#include "platform/backend/sdl_gl/png_writer.hpp"
#include "platform/backend/sdl_gl/window.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/device/toast.hpp"
#include "platform/device/vibrator.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {

// Returns whatever Materials::Add hands back, so callers should keep that pointer and not build
// their own copy. The defaults give an opaque surface with a gloss of 0.3.
std::shared_ptr<Material> Mat(const std::string& name, Color c, float transparency = 0.f, float gloss = 0.3f,
                              const std::string& tex = "") {
    auto m = std::make_shared<Material>(name);
    m->color = c;
    m->transparency = transparency;
    m->glossiness = gloss;
    m->mainTexture = tex;
    return Materials::Add(m);
}

// Position, scale and rotation are set as local values, so with a parent they are relative to it.
// The renderer is returned so that callers can reach its transform, as the gems and eyes do. One
// material may be passed to many calls: the move only empties this function's own copy of the
// pointer.
MeshRenderer* Mesh(Engine& e, const std::string& name, PrimitiveMesh shape, Vector3 pos, Vector3 scale,
                   std::shared_ptr<Material> m, Transform* parent = nullptr, Vector3 euler = Vector3(0.f)) {
    GameObject* go = e.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = shape;
    r->SetSharedMaterial(std::move(m));
    return r;
}

// Moves the blob down the track, wobbles its jelly, follows it with the camera, spins the gems.
class DemoDriver final : public Component {
public:
    // BuildScene fills in these pointers, and the driver does not own what they point to. Update
    // and LateUpdate use them without null checks, so all of them must be set before the first
    // frame runs.
    Transform* blob = nullptr;
    Transform* ai = nullptr;
    ProceduralMesh* jelly = nullptr;
    Camera* camera = nullptr;
    std::vector<Transform*> gems;
    // The shared material itself, not a copy: scrolling its texture offset affects whatever is
    // drawn with it, which here is the single conveyor mesh.
    std::shared_ptr<Material> conveyor;
    Image* progressFill = nullptr;
    Image* timer = nullptr;
    Text* gemText = nullptr;
    // Follows the slider once the player moves it. The start value must match the slider's initial
    // 0.35, because that first SetValue happens before the callback is attached.
    float size = 0.35f;
    // Latches that make the toast and the vibration happen once per run, although their time
    // conditions stay true afterwards.
    bool toastShown = false, buzzed = false;

    void Update() override {
        float dt = Time::deltaTime;
        // A bigger blob is also faster: at size 0.35 it moves 5 + 2.8 = 7.8 units per second and
        // covers the 150-unit loop in about 19 seconds.
        float speed = 5.f + 8.f * size;
        Vector3 p = blob->localPosition();
        p.z += speed * dt;
        // The wrap goes to exactly 0 and drops the overshoot. The ground spans z -10 to 160, so
        // the blob is over it at both ends of the loop.
        if (p.z > 150.f) p.z = 0.f;
        blob->SetLocalPosition(p);
        // Scales the root, so body, eyes and trail object grow together from ground level. Size
        // 0.35 gives 0.6 + 1.05 = 1.65.
        float s = 0.6f + size * 3.f;
        blob->SetLocalScale(Vector3(s));
        Vector3 a = ai->localPosition();
        // The opponent's speed is fixed, so the blob gains on it when 5 + 8 * size exceeds 7.5,
        // that is above a size of 0.3125.
        a.z += 7.5f * dt;
        if (a.z > 150.f) a.z = 0.f;
        // The absolute sine turns a smooth wave into hops: y runs from 1 to 1.25 and touches down
        // about every half second.
        a.y = 1.f + std::fabs(std::sin(float(Time::time) * 6.f)) * 0.25f;
        ai->SetLocalPosition(a);

        // Jelly wobble: every vertex pushed along its rest direction by a travelling wave.
        if (rest_.empty()) rest_ = jelly->data.vertices;
        // The wave is applied to the saved rest shape and written here. Working from last frame's
        // vertices instead would pile up the distortion until the shape was lost.
        auto& v = jelly->data.vertices;
        float t = float(Time::time);
        for (size_t i = 0; i < v.size(); ++i) {
            Vector3 r = rest_[i];
            // The two waves together keep k between 0.91 and 1.09. Their phases depend on the rest
            // y and x, so different parts of the body swell at different moments.
            float k = 1.f + 0.06f * std::sin(t * 9.f + r.y * 7.f) + 0.03f * std::sin(t * 5.f + r.x * 9.f);
            // Height shrinks as width grows, which reads as squash and stretch. At k = 1.09, x and
            // z grow by 9% while y is multiplied by 0.91 * 0.96, about 0.87, and then raised by
            // 0.02.
            v[i] = Vector3(r.x * k, r.y * (2.f - k) * 0.96f + 0.02f, r.z * k);
        }
        // Needed after the vertices move, or the lighting would still follow the normals of the
        // previous shape.
        jelly->RecalculateNormals();

        // A quarter turn per second, with each gem 20 degrees ahead of the one before it so that
        // the row does not spin in step. The 45-degree tilt stands the cubes on an edge.
        for (size_t i = 0; i < gems.size(); ++i) gems[i]->SetLocalEulerAngles(Vector3(0.f, t * 90.f + float(i) * 20.f, 45.f));
        conveyor->mainTextureOffset.y = -t * 0.5f;
        // Progress is the blob's share of the 150-unit loop: z 75 gives 0.5. It falls back to
        // empty when the blob wraps.
        progressFill->SetFillAmount(std::fmod(p.z / 150.f, 1.f));
        // Drains from full to empty every 4 seconds and then starts again: at t = 1 the ring is at
        // 0.75.
        timer->SetFillAmount(1.f - std::fmod(t / 4.f, 1.f));
        // A made-up count that rises by 3 per second from the label's initial 120, so t = 2.5
        // shows 127. It has no link to gems passed on the track.
        gemText->text = std::to_string(120 + int(t * 3.f));
        if (!toastShown && t > 0.5f) {
            toastShown = true;
            Toast::Show("Welcome back! Your daily gift is waiting", true);
        }
        if (!buzzed && t > 1.2f) {
            buzzed = true;
            Vibrator::Vibrate(40);
        }
        // Cutting to four characters leaves two decimals for sizes below 10: "0.350000" becomes
        // "0.35".
        DevOverlay::SetLine("blob", "size " + std::to_string(size).substr(0, 4) + ", z " + std::to_string(int(p.z)));
    }
    // The follow is done here and not in Update so that the camera uses the blob position that
    // Update has just written, without trailing it by a frame.
    void LateUpdate() override {
        Vector3 target = blob->position();
        // The camera backs off and rises as the blob grows. At size 0.35 the offset is (0, 4.75,
        // -8.8).
        Vector3 offset = math::Lerp(Vector3(0, 3, -6), Vector3(0, 8, -14), size);
        Transform* ct = camera->transform();
        ct->SetPosition(target + offset);
        // Must come after SetPosition, since the view direction is worked out from the camera's
        // new place. Aiming 5 units ahead of the blob keeps more of the coming track in view.
        ct->LookAt(target + Vector3(0, 0.5f, 5.f));
    }

private:
    // Copy of the body's vertices taken on the first Update and matched to the live ones by index.
    // The mesh must keep its vertex count and order from then on.
    std::vector<Vector3> rest_;
};

// Shorthand for placing UI elements. Every helper goes through Node, which hangs the new object
// under the given parent, or under the canvas when none is given.
struct UIBuilder {
    Engine& e;
    GameObject* canvas;
    RectTransform* Node(const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos, GameObject* parent = nullptr) {
        GameObject* go = e.CreateGameObject(name, (parent ? parent : canvas)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetPoint(anchor, size, pos);
        // With a centred pivot, a 120-high label anchored to the top edge at y -110 covers 50 to
        // 170 units below that edge.
        rt->pivot = {0.5f, 0.5f};  // positions below are centres
        return rt;
    }
    Image* Img(const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos, Color c, const std::string& sprite,
               GameObject* parent = nullptr) {
        auto* img = Node(name, anchor, size, pos, parent)->gameObject()->AddComponent<Image>();
        img->color = c;
        img->sprite = sprite;
        return img;
    }
    Text* Label(const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos, const std::string& s, int px,
                bool bold, Color c = Color::White(), GameObject* parent = nullptr, TextAnchor al = TextAnchor::MiddleCenter) {
        auto* t = Node(name, anchor, size, pos, parent)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = px;
        t->bold = bold;
        t->color = c;
        t->alignment = al;
        // Text does not take pointer hits, so a press on a caption such as NEXT reaches the button
        // underneath.
        t->raycastTarget = false;
        return t;
    }
    // The rounded background carries the Button and takes the press. The icon is a child at 60% of
    // its size, so a 110-unit button gets a 66-unit icon, placed slightly above the middle.
    Button* IconButton(const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos, Color bg, const std::string& icon,
                       Color iconColor = Color::White()) {
        Image* b = Img(name, anchor, size, pos, bg, "rounded");
        auto* btn = b->gameObject()->AddComponent<Button>();
        Image* i = Img(name + "Icon", {0.5f, 0.55f}, size * 0.6f, {0, 0}, iconColor, icon, b->gameObject());
        // As with labels, the icon must not catch the press meant for its background.
        i->raycastTarget = false;
        // The name is captured by value because the callback outlives this call, and a reference
        // to the parameter would dangle by the time of a click.
        btn->onClick.Subscribe([name] { Log::Info("demo: " + name + " clicked"); });
        return btn;
    }
};

// Builds everything before any frame runs: lighting and materials, track, characters, effects,
// then UI. The driver is attached midway so that gems can be added to it as they are made, and its
// other pointers are filled in at the end.
void BuildScene(Engine& e, const std::string& sky, int extra) {
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.72f, 0.86f, 1.f);
    // Leaving out the first letter lets "Night" and "night" both match without case folding. The
    // sunset test below does the same, and wins if a name contains both.
    if (sky.find("ight") != std::string::npos) RenderSettings::fogColor = Color(0.18f, 0.2f, 0.45f);
    if (sky.find("unset") != std::string::npos) RenderSettings::fogColor = Color(1.f, 0.72f, 0.5f);
    RenderSettings::fogStartDistance = 40.f;
    RenderSettings::fogEndDistance = 140.f;
    RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.6f);

    GameObject* light = e.CreateGameObject("Sun");
    light->transform()->SetLocalEulerAngles(Vector3(50.f, -30.f, 0.f));
    light->AddComponent<Light>()->intensity = 1.f;

    GameObject* camGo = e.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.f;

    auto track = Mat("Track", Color(0.98f, 0.93f, 0.85f), 0.f, 0.2f, "checker");
    track->mainTextureScale = {0.5f, 12.f};
    auto conveyor = Mat("Conveyor", Color(0.55f, 0.85f, 1.f), 0.f, 0.3f, "stripes");
    auto rail = Mat("Rail", Color(1.f, 0.55f, 0.7f), 0.f, 0.5f);
    auto wall = Mat("Wall", Color(1.f, 0.45f, 0.25f), 0.f, 0.4f, "bricks");
    auto post = Mat("Post", Color(1.f, 0.82f, 0.2f), 0.f, 0.6f);
    auto gemMat = Mat("Gem", Color(0.3f, 0.95f, 1.f), 0.f, 0.9f);
    auto deco = Mat("Deco", Color(0.55f, 0.9f, 0.45f), 0.f, 0.2f, "noise");
    auto jellyMat = Mat("Jelly", Color(0.35f, 0.95f, 0.45f), 0.3f, 0.9f);
    auto white = Mat("Eye", Color(1.f, 1.f, 1.f), 0.f, 0.8f);
    auto black = Mat("Pupil", Color(0.08f, 0.08f, 0.12f), 0.f, 0.9f);
    auto aiMat = Mat("AIBody", Color(0.35f, 0.55f, 1.f), 0.f, 0.7f);
    auto water = Mat("Pool", Color(0.3f, 0.6f, 1.f), 0.45f, 0.9f);

    // One unit thick and centred at y -0.5, so the walking surface lies at y 0. Other heights in
    // the scene are measured from there.
    Mesh(e, "Ground", PrimitiveMesh::Cube, {0, -0.5f, 75}, {8, 1, 170}, track);
    // Its top sits 0.02 above the ground. Level with it, the two surfaces would flicker against
    // each other.
    Mesh(e, "Conveyor", PrimitiveMesh::Cube, {0, 0.01f, 40}, {3, 0.02f, 20}, conveyor);
    Mesh(e, "Pool", PrimitiveMesh::Cube, {0, 0.05f, 70}, {8, 0.12f, 8}, water);
    for (int side = -1; side <= 1; side += 2) {
        // Rails are 0.4 wide and centred at 4.2, so their inner faces meet the edges of the 8-wide
        // ground at x -4 and 4.
        Mesh(e, "Rail", PrimitiveMesh::Cube, {4.2f * float(side), 0.25f, 75}, {0.4f, 0.5f, 170}, rail);
        for (int i = 0; i < 24; ++i)
            Mesh(e, "Post", PrimitiveMesh::Cylinder, {4.2f * float(side), 0.8f, float(i) * 7.f}, {0.35f, 0.35f, 0.35f}, post);
    }
    for (int i = 0; i < 6; ++i) {
        float z = 25.f + float(i) * 22.f;
        float gap = (i % 2 ? 1.5f : -1.5f);
        // The walls alternate sides. For even i, gap is -1.5 and the wall is centred at x 1,
        // covering -0.5 to 2.5; for odd i it is mirrored. The ball stands 8 units further on, at x
        // -gap.
        Mesh(e, "Wall", PrimitiveMesh::Cube, {gap - 2.5f * (gap > 0 ? 1.f : -1.f), 1.2f, z}, {3.f, 2.4f, 0.6f}, wall);
        Mesh(e, "Ball", PrimitiveMesh::Sphere, {-gap, 0.6f, z + 8.f}, {1.2f, 1.2f, 1.2f}, post);
    }
    DemoDriver* driver = camGo->AddComponent<DemoDriver>();
    for (int i = 0; i < 30; ++i) {
        // Gems cycle through three lanes at x -2, 0 and 2, one every 4 units from z 10 to 126.
        auto* g = Mesh(e, "Gem", PrimitiveMesh::Cube, {float(i % 3 - 1) * 2.f, 0.8f, 10.f + float(i) * 4.f},
                       {0.45f, 0.45f, 0.45f}, gemMat);
        driver->gems.push_back(g->transform());
    }
    // Scenery beside the track: bushes and blocks (and as many more as asked for).
    for (int i = 0; i < 40 + extra; ++i) {
        // Even and odd indices take opposite sides, and i / 2 gives both members of a pair the
        // same z. The default 40 pieces reach z 152; extra ones carry the rows on beyond that,
        // adding rendering load without crowding the track.
        float side = (i % 2) ? 1.f : -1.f;
        float z = float(i / 2) * 8.f;
        if (i % 3 == 0)
            Mesh(e, "Bush", PrimitiveMesh::Sphere, {side * (7.f + float(i % 5)), 0.6f, z}, {2.2f, 1.6f, 2.2f}, deco);
        else
            Mesh(e, "Block", PrimitiveMesh::Cube, {side * (8.f + float(i % 4)), 0.8f, z}, {1.6f, 1.6f + float(i % 3), 1.6f}, wall);
    }

    // The blob: a wobbling translucent jelly with eyes and a slime trail.
    GameObject* blob = e.CreateGameObject("Blob");
    blob->tag = "Player";
    blob->transform()->SetLocalPosition({0, 0, 4});
    GameObject* body = e.CreateGameObject("Body", blob->transform());
    body->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* pm = body->AddComponent<ProceduralMesh>();
    pm->SetFromPrimitive(PrimitiveMesh::Sphere, 32);
    auto* br = body->AddComponent<MeshRenderer>();
    // The shape comes from the ProceduralMesh on this same object, whose vertices the driver
    // rewrites each frame.
    br->mesh = PrimitiveMesh::Custom;
    br->SetSharedMaterial(jellyMat);
    for (int s = -1; s <= 1; s += 2) {
        auto* eye = Mesh(e, "Eye", PrimitiveMesh::Sphere, {0.17f * float(s), 0.68f, 0.38f}, {0.22f, 0.26f, 0.1f}, white, blob->transform());
        // Parented to the eye, so its values are in the eye's scaled space: an offset of 0.4 in z
        // is 0.04 in the blob's space, just enough to show in front of the white.
        Mesh(e, "Pupil", PrimitiveMesh::Sphere, {0, 0.02f, 0.4f}, {0.5f, 0.5f, 0.5f}, black, eye->transform());
    }
    GameObject* trailGo = e.CreateGameObject("Trail", blob->transform());
    trailGo->transform()->SetLocalPosition({0, 0.05f, 0});
    auto* trail = trailGo->AddComponent<TrailRenderer>();
    // At the starting speed of 7.8, points that last 1.2 seconds make a trail about 9 units long.
    trail->time = 1.2f;
    trail->startWidth = 0.9f;
    trail->endWidth = 0.1f;
    trail->startColor = Color(0.4f, 1.f, 0.5f, 0.7f);
    // Same colour as the start but with zero alpha, so the tail fades out without shifting hue.
    trail->endColor = Color(0.4f, 1.f, 0.5f, 0.f);

    GameObject* ai = e.CreateGameObject("Opponent");
    ai->tag = "AI";
    ai->transform()->SetLocalPosition({2.2f, 1.f, 8});
    Mesh(e, "AIBody", PrimitiveMesh::Capsule, {0, 0, 0}, {0.9f, 0.5f, 0.9f}, aiMat, ai->transform());
    Mesh(e, "AIHead", PrimitiveMesh::Sphere, {0, 0.75f, 0}, {0.7f, 0.7f, 0.7f}, aiMat, ai->transform());

    // Confetti over the track ahead and sparkles around a gem.
    GameObject* confetti = e.CreateGameObject("Confetti");
    confetti->transform()->SetLocalPosition({0, 4, 22});
    confetti->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* ps = confetti->AddComponent<ParticleSystem>();
    ps->startSpeed = 6.f;
    ps->startSize = 0.35f;
    ps->startLifetime = 2.5f;
    // With a lifetime of 2.5 seconds, this rate settles at about 150 pieces in the air.
    ps->emissionRate = 60.f;
    ps->gravityModifier = 0.5f;
    ps->shapeAngle = 40.f;
    ps->startColor = Color(1.f, 0.4f, 0.6f);
    ps->material = Mat("Confetti", Color(1, 1, 1));
    GameObject* sparkle = e.CreateGameObject("Sparkle");
    sparkle->transform()->SetLocalPosition({-1.5f, 1.f, 14});
    auto* sp = sparkle->AddComponent<ParticleSystem>();
    sp->startSpeed = 1.f;
    sp->startSize = 0.4f;
    sp->startLifetime = 1.f;
    sp->emissionRate = 20.f;
    sp->shapeAngle = 180.f;
    sp->startColor = Color(1.f, 0.95f, 0.5f, 0.9f);

    GameObject* music = e.CreateGameObject("Music");
    auto* src = music->AddComponent<AudioSource>();
    src->clip = "Background";
    src->loop = true;
    src->volume = 0.6f;

    // UI on a 1080 x 1920 canvas.
    GameObject* canvasGo = e.CreateGameObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    UIBuilder ui{e, canvasGo};
    const Color ink(0.16f, 0.12f, 0.3f), panel(0.1f, 0.08f, 0.25f, 0.45f);
    ui.Label("LevelLabel", {0.5f, 1.f}, {600, 120}, {0, -110}, "LEVEL 01", 84, true);
    ui.Img("ProgressBack", {0.5f, 1.f}, {560, 40}, {0, -200}, panel, "rounded");
    auto* fill = ui.Img("ProgressFill", {0.5f, 1.f}, {548, 28}, {0, -200}, Color(1.f, 0.8f, 0.2f), "rounded");
    // The Filled type is what lets the driver's SetFillAmount show as a growing bar. The bar is 12
    // units smaller than its backing both ways, leaving an even 6-unit border.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    for (int i = 0; i < 5; ++i) {
        // Shows a level in progress: two finished steps in green, the current one as a white ring,
        // and the two to come faded.
        Color c = i < 2 ? Color(0.35f, 0.9f, 0.45f) : i == 2 ? Color(1, 1, 1) : Color(1, 1, 1, 0.4f);
        ui.Img("Step" + std::to_string(i), {0.5f, 1.f}, {48, 48}, {float(i - 2) * 80.f, -270}, c, i == 2 ? "ring" : "circle");
    }
    ui.Img("GemPill", {0.f, 1.f}, {260, 90}, {170, -110}, panel, "rounded");
    ui.Img("GemIcon", {0.f, 1.f}, {70, 70}, {80, -110}, Color(0.3f, 0.95f, 1.f), "gem");
    auto* gemText = ui.Label("GemCount", {0.f, 1.f}, {150, 90}, {195, -110}, "120", 54, true, Color::White(), nullptr,
                             TextAnchor::MiddleLeft);
    ui.IconButton("SettingsButton", {1.f, 1.f}, {110, 110}, {-90, -110}, Color(0.55f, 0.45f, 1.f), "gear");
    ui.IconButton("NoAdsButton", {0.f, 1.f}, {110, 110}, {90, -230}, Color(0.2f, 0.75f, 0.5f), "shield");
    auto* timer = ui.Img("Timer", {1.f, 1.f}, {100, 100}, {-90, -240}, Color(1.f, 0.85f, 0.3f), "ring");
    timer->type = Image::Type::Filled;
    timer->fillMethod = Image::FillMethod::Radial360;
    timer->fillOrigin = Image::Origin360Top;
    auto* pie = ui.Img("Cooldown", {1.f, 1.f}, {60, 60}, {-90, -240}, Color(1.f, 1.f, 1.f, 0.8f), "circle");
    pie->type = Image::Type::Filled;
    pie->fillMethod = Image::FillMethod::Radial360;
    pie->fillOrigin = Image::Origin360Top;
    pie->SetFillAmount(0.7f);
    for (int i = 0; i < 3; ++i)
        ui.Img("Star" + std::to_string(i), {0.5f, 0.5f}, {90, 90}, {float(i - 1) * 100.f, 520 + (i == 1 ? 20.f : 0.f)},
               i < 2 ? Color(1.f, 0.82f, 0.2f) : Color(1, 1, 1, 0.45f), "star");
    ui.Label("Hint", {0.5f, 0.f}, {900, 160}, {0, 520}, "Slide to change your size and squeeze through!", 48, false,
             Color(1, 1, 1));
    ui.Img("Hand", {0.5f, 0.f}, {150, 150}, {130, 260}, Color::White(), "hand");

    auto* sliderBack = ui.Img("SizeSlider", {0.5f, 0.f}, {760, 60}, {0, 360}, panel, "rounded");
    auto* slider = sliderBack->gameObject()->AddComponent<Slider>();
    auto* area = ui.Node("FillArea", {0.5f, 0.5f}, {720, 36}, {0, 0}, sliderBack->gameObject());
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    // Once the anchors span the parent, sizeDelta is a difference from the parent's size and not a
    // size: 760 - 40 by 60 - 24 gives 720 by 36. Both anchors and delta have to be changed
    // together.
    area->sizeDelta = {-40, -24};
    auto* sfill = ui.Img("Fill", {0, 0}, {0, 0}, {0, 0}, Color(0.35f, 0.95f, 0.45f), "rounded", area->gameObject());
    sfill->raycastTarget = false;
    auto* handleArea = ui.Node("HandleArea", {0.5f, 0.5f}, {0, 0}, {0, 0}, sliderBack->gameObject());
    handleArea->anchorMin = {0, 0};
    handleArea->anchorMax = {1, 1};
    // Stretched in the same way, to 700 wide and the slider's full height. The inset keeps the
    // wide knob closer to the backing at the ends of its travel.
    handleArea->sizeDelta = {-60, 0};
    auto* knob = ui.Img("Handle", {0, 0}, {110, 50}, {0, 0}, Color::White(), "knob", handleArea->gameObject());
    slider->fillRect = sfill->rectTransform();
    slider->handleRect = knob->rectTransform();
    slider->targetGraphic = knob;
    // Set before the callback is attached, so the driver is not told of it and relies on its own
    // matching default.
    slider->SetValue(0.35f);
    // Holds a raw pointer to the driver, so the driver must live as long as the slider can change.
    slider->onValueChanged.Subscribe([driver](float v) { driver->size = v; });

    ui.IconButton("RestartButton", {0.f, 0.f}, {140, 140}, {120, 140}, Color(1.f, 0.55f, 0.25f), "restart");
    ui.IconButton("ShopButton", {1.f, 0.f}, {140, 140}, {-120, 140}, Color(0.25f, 0.6f, 1.f), "shop");
    auto* next = ui.Img("NextButton", {0.5f, 0.f}, {360, 130}, {0, 150}, Color(0.35f, 0.85f, 0.35f), "rounded");
    next->gameObject()->AddComponent<Button>();
    ui.Label("NextText", {0.35f, 0.5f}, {220, 100}, {0, 4}, "NEXT", 56, true, Color::White(), next->gameObject());
    ui.Img("NextArrow", {0.8f, 0.5f}, {60, 60}, {0, 4}, Color::White(), "arrow", next->gameObject())->raycastTarget = false;

    driver->blob = blob->transform();
    driver->ai = ai->transform();
    driver->jelly = pm;
    driver->camera = cam;
    driver->conveyor = conveyor;
    driver->progressFill = fill;
    driver->timer = timer;
    driver->gemText = gemText;
    (void)ink;
}

}  // namespace

// Exit codes: 2 for a bad command line, 77 when there is no display, 1 when a screenshot fails the
// check, and otherwise the result of RunWindow.
int main(int argc, char** argv) {
    sdl_gl::WindowOptions w;
    std::string sky = "Blue";
    int extra = 0;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the following argument by advancing the loop's own i, so the loop does not read
        // the value as an option. If there is none, it ends the program directly with code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        std::string error;
        // The window's own options are tried first. A true result with an error text means the
        // option was recognised but its value was not usable.
        if (sdl_gl::TakeRecordingOption(i, argc, argv, w, error)) {
            if (!error.empty()) {
                std::cerr << error << "\n";
                return 2;
            }
        } else if (a == "--sky") {
            sky = next();
        } else if (a == "--extra") {
            // Text that is not a number gives 0, so it adds nothing and raises no error.
            extra = std::atoi(next().c_str());
        } else if (a == "--overlay") {
            DevOverlay::visible = true;
        } else if (a == "--check") {
            check = true;
        } else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    if (!sdl_gl::DisplayAvailable()) {
        std::cerr << "window_demo: no display\n";
        // 77 is the customary exit code for a skipped test, which lets a test runner tell a
        // machine without a display from a failure.
        return 77;
    }
    synth::LoadSoundBank(std::string(JD_SOURCE_DIR) + "/assets/sounds");
    w.dataDir = ".";
    int rc = 0;
    {
        // The inner scope destroys the engine and its scene before the screenshots are examined;
        // rc is declared outside so that it survives.
        Engine engine;
        EventSystem::Install(engine);
        BuildScene(engine, sky, extra);
        rc = sdl_gl::RunWindow(engine, w);
    }
    if (check) {
        for (auto& s : w.screenshots) {
            int pw = 0, ph = 0;
            std::vector<uint8_t> rgb;
            std::ifstream in(s.file, std::ios::binary);
            // A file that cannot be opened simply yields no bytes, so the decode test below covers
            // missing files too. The extra parentheses stop this line from being parsed as a
            // function declaration.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!png::DecodeStoredRgb(bytes, pw, ph, rgb)) {
                std::cerr << "check: " << s.file << " is missing or unreadable\n";
                return 1;
            }
            // A real frame has sky, track and UI: many distinct colours, not a cleared screen.
            std::vector<uint8_t> seen(1 << 15, 0);
            int distinct = 0;
            for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
                // Keeps the top 5 bits per channel, so nearly equal shades share a key and the
                // largest key, 32767, still fits the table. For example (255, 128, 64) becomes 31,
                // 16, 8 and then 32264.
                int key = (rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3);
                distinct += !seen[size_t(key)]++;
            }
            std::cout << "check: " << s.file << " " << pw << "x" << ph << ", " << distinct << " colours\n";
            if (pw < 90 || ph < 160 || distinct < 200) {
                std::cerr << "check: " << s.file << " looks empty\n";
                return 1;
            }
        }
    }
    return rc;
}
