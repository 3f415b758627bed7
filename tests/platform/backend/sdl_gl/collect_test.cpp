/*
 * Checks how a game world is flattened into the lists a painter works from, by building small
 * worlds and reading the lists back. The scene tests put objects in a SceneWorld, and CollectScene
 * fills a SceneDrawList with meshes, shadows, effects, sky and light as seen by the main camera.
 * The UI tests lay out widgets in a UIWorld, and CollectUI turns them into paint items in screen
 * pixels. Both fixtures write to static state such as RenderSettings, Materials and Screen, so
 * their constructors set the starting values each test relies on. Trails, particles and button
 * presses change only as frames run, so those tests call Frames before they collect.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl_gl/draw_list.hpp"
#include "platform/backend/sdl_gl/ui_list.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/ui.hpp"
#include "fixtures/test_world.hpp"

namespace jd {
namespace {

using gfx::CollectScene;
using gfx::SceneDrawList;

// A camera at the origin looking down +z, and helpers for coloured shapes in front of it.
struct SceneWorld : test::TestWorld {
    // Skybox, fog and the material registry are static and would carry over from an earlier test,
    // so they are set before anything is built.
    SceneWorld() {
        RenderSettings::skybox.clear();
        RenderSettings::fog = false;
        Materials::Clear();
        GameObject* c = Make("Main Camera");
        // The tag is what makes this the camera the scene is seen through; a Camera component
        // alone is not enough, as the first test shows.
        c->tag = "MainCamera";
        camera = c->AddComponent<Camera>();
    }
    ~SceneWorld() {
        RenderSettings::skybox.clear();
        Materials::Clear();
    }
    // Each shape gets a material of its own, so a test can change one shape's texture or colour
    // without touching another's. The position is in world space even when a parent is given,
    // because it is set after the object has been parented.
    MeshRenderer* Shape(const std::string& name, Vector3 pos, Color color = Color::White(), float transparency = 0.f,
                        PrimitiveMesh mesh = PrimitiveMesh::Cube, Transform* parent = nullptr) {
        GameObject* go = Make(name, parent);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        auto m = std::make_shared<Material>(name);
        m->color = color;
        m->transparency = transparency;
        r->SetSharedMaterial(m);
        return r;
    }
    // Refills and returns the one list held by the fixture. A reference from an earlier call
    // therefore shows the new content after the next call, so a value to be compared across two
    // calls must be copied first.
    SceneDrawList& Collect() {
        CollectScene(list, 9.f / 16.f);
        return list;
    }
    Camera* camera;
    SceneDrawList list;
};

// Uses the bare TestWorld because SceneWorld would bring a tagged camera. The camera here has no
// tag, so it must not be picked up as a substitute.
TEST(SceneCollect, WithoutAMainCameraNothingIsDrawn) {
    test::TestWorld world;
    world.Make("Box")->AddComponent<MeshRenderer>();
    world.Make("Untagged camera")->AddComponent<Camera>();
    SceneDrawList list;
    list.opaque.resize(3);  // stale content from an earlier frame goes
    CollectScene(list, 0.5f);
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.opaque.empty());
}

TEST(SceneCollect, OnlyVisibleRenderersAreListed) {
    SceneWorld w;
    w.Shape("Shown", {0, 0, 10});
    w.Shape("Inactive", {0, 0, 10})->gameObject()->SetActive(false);
    w.Shape("Disabled", {0, 0, 10})->SetEnabled(false);
    w.Shape("Invisible", {0, 0, 10}, Color(1, 1, 1, 0.f));
    w.Shape("Behind", {0, 0, -10});
    w.Shape("FarAway", {0, 0, 5000});
    w.Shape("OffToTheSide", {200, 0, 10});
    auto& l = w.Collect();
    ASSERT_TRUE(l.hasCamera);
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_TRUE(l.translucent.empty());
    // Only the shapes outside the camera's view count as culled: the one behind, the one 5000 away
    // and the one 200 to the side. The inactive, disabled and fully transparent ones are dropped
    // without being counted.
    EXPECT_EQ(l.culled, 3);
    // Column 3 of the model matrix holds the translation, so its z tells which shape this is.
    EXPECT_FLOAT_EQ(l.opaque[0].model[3].z, 10.f);
}

// The shapes are added out of depth order on purpose. Glass goes in at 5, 20 and 12 and must come
// out as 20, 12, 5, since blending needs the farther surface drawn first. Either a colour alpha
// below 1 or a transparency above 0 makes a shape translucent.
TEST(SceneCollect, TranslucentMeshesComeAfterOpaqueOnesBackToFront) {
    SceneWorld w;
    w.Shape("GlassNear", {0, 0, 5}, Color(1, 1, 1, 0.5f));
    w.Shape("WallFar", {0, 0, 30});
    w.Shape("GlassFar", {0, 0, 20}, Color::White(), 0.4f);
    w.Shape("GlassMid", {1, 0, 12}, Color::White(), 0.2f);
    w.Shape("WallNear", {0, 0, 8});
    auto& l = w.Collect();
    ASSERT_EQ(l.opaque.size(), 2u);
    ASSERT_EQ(l.translucent.size(), 3u);
    EXPECT_FLOAT_EQ(l.translucent[0].model[3].z, 20.f);
    EXPECT_FLOAT_EQ(l.translucent[1].model[3].z, 12.f);
    EXPECT_FLOAT_EQ(l.translucent[2].model[3].z, 5.f);
    // Alpha is the colour's alpha times what the transparency leaves: 1 * (1 - 0.4) = 0.6 here,
    // and 0.5 * (1 - 0) = 0.5 for the near glass.
    EXPECT_NEAR(l.translucent[0].color.w, 0.6f, 1e-6f) << "alpha is what the transparency leaves";
    EXPECT_NEAR(l.translucent[2].color.w, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(l.opaque[0].model[3].z, 8.f) << "opaque front to back within a mesh";
}

TEST(SceneCollect, MaterialsCarryTheirTextureAndScroll) {
    SceneWorld w;
    auto* r = w.Shape("Track", {0, 0, 10});
    // The pattern is found from a word inside the texture name, so the "Track_" prefix does not
    // matter.
    r->sharedMaterial()->mainTexture = "Track_Checker";
    r->sharedMaterial()->mainTextureOffset = {0.f, 0.25f};
    r->sharedMaterial()->glossiness = 0.9f;
    r->sharedMaterial()->shader = "Unlit/Color";
    auto& l = w.Collect();
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_EQ(l.opaque[0].pattern, gfx::Pattern::Checker);
    EXPECT_FLOAT_EQ(l.opaque[0].texOffset.y, 0.25f);
    EXPECT_FLOAT_EQ(l.opaque[0].gloss, 0.9f);
    EXPECT_TRUE(l.opaque[0].unlit);

    // Names match without regard to case and may carry extra text, as "PolkaDots" does. An unknown
    // or empty name gives None.
    struct Case {
        const char* name;
        gfx::Pattern want;
    };
    for (Case c : {Case{"checker", gfx::Pattern::Checker}, Case{"Stripes", gfx::Pattern::Stripes},
                   Case{"grid", gfx::Pattern::Grid}, Case{"PolkaDots", gfx::Pattern::Dots},
                   Case{"noise", gfx::Pattern::Noise}, Case{"bricks", gfx::Pattern::Bricks},
                   Case{"wood", gfx::Pattern::Wood}, Case{"marble", gfx::Pattern::None}, Case{"", gfx::Pattern::None}})
        EXPECT_EQ(gfx::PatternFromName(c.name), c.want) << c.name;
}

TEST(SceneCollect, AProceduralMeshIsDrawnWithItsVersion) {
    SceneWorld w;
    auto* r = w.Shape("Jelly", {0, 0, 10});
    r->mesh = PrimitiveMesh::Custom;
    auto* pm = r->gameObject()->AddComponent<ProceduralMesh>();
    auto* empty = w.Shape("Empty", {0, 0, 10});
    empty->mesh = PrimitiveMesh::Custom;
    empty->gameObject()->AddComponent<ProceduralMesh>();
    // Only the first mesh is given vertices; the other stays empty so that the skip can be seen in
    // the count.
    pm->SetFromPrimitive(PrimitiveMesh::Sphere, 8);
    auto& l = w.Collect();
    ASSERT_EQ(l.opaque.size(), 1u) << "a custom mesh without vertices is skipped";
    EXPECT_EQ(l.opaque[0].custom, pm);
    EXPECT_EQ(l.opaque[0].customId, pm->instanceId());
    // Copied as a number because the next Collect overwrites the list that l refers to.
    uint64_t v = l.opaque[0].customVersion;
    // The same vertices are written back, so the version must rise on each write, not only when
    // the shape differs.
    pm->SetVertices(pm->data.vertices);
    EXPECT_GT(w.Collect().opaque[0].customVersion, v);
}

// The tag sits on a parent object while the mesh is a child named "Body". The rival's parent stays
// at the origin, yet its shadow is expected on the step at z 20, so the shadow follows the body
// and not the tagged object.
TEST(SceneCollect, CharactersGetAContactShadowOnWhatTheyStandOn) {
    SceneWorld w;
    w.camera->transform()->SetPosition({0, 5, -10});
    w.camera->transform()->LookAt({0, 0, 10});
    auto* ground = w.Shape("Ground", {0, -0.5f, 10});
    ground->transform()->SetLocalScale({8, 1, 40});
    auto* step = w.Shape("Step", {0, 0.25f, 20});  // top at 0.5, further on
    step->transform()->SetLocalScale({8, 0.5f, 2});

    GameObject* player = w.Make("Blob");
    player->tag = "Player";
    player->transform()->SetPosition({1, 0, 10});
    w.Shape("Body", {1, 0.5f, 10}, Color(0, 1, 0, 0.7f), 0.f, PrimitiveMesh::Sphere, player->transform());
    GameObject* ai = w.Make("Rival");
    ai->tag = "AI";
    w.Shape("Body", {-2, 1.5f, 20}, Color::White(), 0.f, PrimitiveMesh::Sphere, ai->transform());  // above the step
    w.Shape("Crate", {3, 0.5f, 12});  // untagged: no shadow of its own

    auto& l = w.Collect();
    ASSERT_EQ(l.shadows.size(), 12u) << "two quads";
    // The blob's shadow lies on the ground's top, centred under it, sized to it.
    const auto& s0 = l.shadows[0];
    // The ground is 1 high and centred at -0.5, so its top is at 0 and the shadow lies 0.015 above
    // it. The step's top is at 0.5, which gives 0.515 further down.
    EXPECT_NEAR(s0.pos.y, 0.015f, 1e-4f);
    float minX = 1e9f, maxX = -1e9f;
    // A quad is two triangles, so the first six vertices are the blob's shadow and the next six
    // the rival's.
    for (int i = 0; i < 6; ++i) {
        minX = std::min(minX, l.shadows[size_t(i)].pos.x);
        maxX = std::max(maxX, l.shadows[size_t(i)].pos.x);
    }
    EXPECT_NEAR((minX + maxX) * 0.5f, 1.f, 1e-4f);
    EXPECT_NEAR(maxX - minX, 2 * 0.62f, 1e-3f);
    // The rival floats a unit above the step: its shadow is on the step, lighter and wider.
    const auto& s1 = l.shadows[6];
    EXPECT_NEAR(s1.pos.y, 0.515f, 1e-4f);
    EXPECT_LT(s1.color.w, s0.color.w);
    EXPECT_EQ(s0.kind, 3.f);

    // High in the air there is no shadow at all; and nothing under it, none either.
    ai->transform()->SetPosition({0, 30, 0});
    // The ground reaches only from x -4 to 4, so at x 100 nothing lies under the player. The
    // bodies move along with their parents.
    player->transform()->SetPosition({100, 0, 10});
    EXPECT_TRUE(w.Collect().shadows.empty());
}

TEST(SceneCollect, TrailsAndParticlesBecomeTriangles) {
    SceneWorld w;
    GameObject* t = w.Make("Trail");
    auto* trail = t->AddComponent<TrailRenderer>();
    trail->startWidth = 1.f;
    trail->endWidth = 0.f;
    trail->startColor = Color(1, 0, 0, 1);
    trail->endColor = Color(1, 0, 0, 0);
    trail->minVertexDistance = 0.1f;
    // One point is recorded per frame, because each step of 1 is longer than minVertexDistance.
    // Moving without running a frame would leave no point.
    for (int i = 0; i < 5; ++i) {
        t->transform()->SetPosition({0, 0, 5.f + float(i)});
        w.Frames(1);
    }
    ASSERT_EQ(trail->positionCount(), 5u);
    auto& l = w.Collect();
    // Five points make four segments, each a quad of six vertices.
    ASSERT_EQ(l.effects.size(), 4u * 6u);
    // The newest point is full width (startWidth) and fully coloured.
    const auto& last = l.effects.back();
    EXPECT_NEAR(last.pos.z, 9.f, 1e-4f);
    EXPECT_NEAR(std::fabs(last.pos.x), 0.5f, 1e-3f);
    EXPECT_NEAR(last.color.w, 1.f, 1e-3f);
    // Kind tells the sorts of triangle apart: 0 is a round particle, 1 a square one, 2 a trail and
    // 3 a contact shadow.
    EXPECT_EQ(last.kind, 2.f);

    // Trails and particles share the effects list, so the trail must go before the particles are
    // counted and read from index 0.
    trail->Clear();
    GameObject* p = w.Make("Sparks");
    p->transform()->SetPosition({0, 0, 10});
    auto* ps = p->AddComponent<ParticleSystem>();
    ps->burstCount = 7;
    // With no steady emission the burst is the only source, and a lifetime of 10 outlasts the two
    // frames, so the count stays at exactly 7.
    ps->emissionRate = 0.f;
    ps->startLifetime = 10.f;
    // The system is restarted so that it plays from the beginning with the values set above.
    ps->Stop(true, true);
    ps->Play();
    w.Frames(2);
    ASSERT_EQ(ps->particleCount(), 7u);
    EXPECT_EQ(w.Collect().effects.size(), 7u * 6u);
    EXPECT_EQ(w.list.effects[0].kind, 0.f) << "round by default";
    ps->material = std::make_shared<Material>("Confetti");
    EXPECT_EQ(w.Collect().effects[0].kind, 1.f) << "confetti is square";
}

TEST(SceneCollect, SkyFogAndLightComeFromTheSettings) {
    SceneWorld w;
    RenderSettings::skybox = "Night";
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.1f, 0.2f, 0.3f);
    RenderSettings::fogStartDistance = 10.f;
    RenderSettings::fogEndDistance = 50.f;
    GameObject* sun = w.Make("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // shining straight down
    sun->AddComponent<Light>()->intensity = 0.5f;
    auto& l = w.Collect();
    EXPECT_TRUE(l.skyGradient);
    EXPECT_GT(l.sky.stars, 0.f);
    EXPECT_TRUE(l.fog);
    EXPECT_FLOAT_EQ(l.fogEnd, 50.f);
    // The list holds the direction towards the light, the reverse of the way it shines, so a sun
    // pointing straight down gives +y.
    EXPECT_NEAR(l.toLight.y, 1.f, 1e-4f);
    EXPECT_NEAR(l.lightColor.x, 0.5f, 1e-5f);

    auto sky = std::make_shared<Material>("Custom");
    sky->SetColor("_TopColor", Color(1, 0, 0));
    // The skybox setting is only a name, so the material must be registered before that name can
    // lead to its colours.
    Materials::Add(sky);
    RenderSettings::skybox = "Custom";
    EXPECT_EQ(w.Collect().sky.top, Vector3(1, 0, 0));
    // The skybox is still set here; the camera's clear flag alone turns the gradient off.
    w.camera->clearFlags = Camera::ClearFlags::SolidColor;
    EXPECT_FALSE(w.Collect().skyGradient);

    // Every named sky is its own gradient.
    std::vector<Vector3> tops;
    for (const char* n : {"Blue", "Evening", "Sunset", "Night", "Mixcolors"}) tops.push_back(gfx::SkyFor(n, nullptr).top);
    // Compares each pair once, ten for the five skies.
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = i + 1; j < tops.size(); ++j) EXPECT_NE(tops[i], tops[j]) << i << " " << j;
}

// ---- UI ----

struct UIWorld : test::TestWorld {
    // The canvas is made first because Add parents to it by default, and the event system is there
    // for the test that presses a button.
    UIWorld() {
        Input::Reset();
        Screen::width = 540;  // half the reference size: scale 0.5
        Screen::height = 960;
        canvasGo = Make("Canvas");
        canvasGo->AddComponent<Canvas>();
        Make("EventSystem")->AddComponent<EventSystem>();
    }
    // Screen is static too, so the reference size is put back for whatever runs next.
    ~UIWorld() {
        Screen::width = 1080;
        Screen::height = 1920;
    }
    // Anchors the widget to the middle of its parent, or of the canvas when none is given. Size
    // and position are in reference units, which this screen halves into pixels.
    template <class T>
    T* Add(const std::string& name, Vector2 size, Vector2 pos, GameObject* parent = nullptr) {
        GameObject* go = Make(name, (parent ? parent : canvasGo)->transform());
        RectTransform::Of(go)->SetPoint({0.5f, 0.5f}, size, pos);
        return go->AddComponent<T>();
    }
    std::vector<gfx::UIPaintItem> Collect() {
        std::vector<gfx::UIPaintItem> out;
        gfx::CollectUI(out, scratch);
        return out;
    }
    GameObject* canvasGo;
    std::vector<UIDrawItem> scratch;
};

TEST(UICollect, SpriteNamesPickTheirShapes) {
    struct Case {
        const char* sprite;
        gfx::Shape shape;
    };
    // Case is ignored but the whole name has to match: "restart" contains "star" and still has its
    // own shape, while "round" is not taken for "rounded". Unknown and empty names fall back to
    // Rect.
    const Case cases[] = {{"rounded", gfx::Shape::Rounded}, {"Circle", gfx::Shape::Circle}, {"ring", gfx::Shape::Ring},
                          {"hand", gfx::Shape::Hand},       {"STAR", gfx::Shape::Star},     {"gem", gfx::Shape::Gem},
                          {"arrow", gfx::Shape::Arrow},     {"ArrowUp", gfx::Shape::ArrowUp}, {"arrowdown", gfx::Shape::ArrowDown},
                          {"gear", gfx::Shape::Gear},       {"restart", gfx::Shape::Restart},
                          {"shop", gfx::Shape::Shop},       {"shield", gfx::Shape::Shield}, {"knob", gfx::Shape::Knob},
                          {"", gfx::Shape::Rect},           {"UISprite", gfx::Shape::Rect}, {"round", gfx::Shape::Rect}};
    for (const Case& c : cases) EXPECT_EQ(gfx::ShapeFromName(c.sprite), c.shape) << c.sprite;
}

TEST(UICollect, ImagesAndTextsArriveInDrawingOrderInScreenPixels) {
    UIWorld w;
    auto* panel = w.Add<Image>("Panel", {400, 200}, {0, 0});
    panel->sprite = "rounded";
    panel->color = Color(0.2f, 0.4f, 0.8f, 0.5f);
    auto* label = w.Add<Text>("Label", {300, 100}, {0, 0}, panel->gameObject());
    label->text = "LEVEL 01";
    label->fontSize = 80;
    label->bold = true;
    label->alignment = TextAnchor::UpperLeft;
    auto* bar = w.Add<Image>("Bar", {200, 20}, {0, -300});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::Right;
    bar->SetFillAmount(0.25f);
    w.Add<Text>("Blank", {100, 100}, {0, 0});  // no text: nothing to draw

    auto items = w.Collect();
    // Order follows the hierarchy: the panel, then its child label, then the bar that was added
    // after the panel.
    ASSERT_EQ(items.size(), 3u);
    const auto& p = items[0];
    EXPECT_EQ(p.kind, gfx::UIPaintItem::Kind::Image);
    EXPECT_EQ(p.shape, gfx::Shape::Rounded);
    EXPECT_FLOAT_EQ(p.rect.width, 200.f);
    // The screen's centre is (270, 480) and the 400 by 200 panel becomes 200 by 100 pixels, so its
    // corner is at 270 - 100 = 170 and 480 - 50 = 430.
    EXPECT_FLOAT_EQ(p.rect.x, 170.f);
    EXPECT_FLOAT_EQ(p.rect.y, 430.f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.scale, 0.5f);
    const auto& t = items[1];
    EXPECT_EQ(t.kind, gfx::UIPaintItem::Kind::Text);
    EXPECT_EQ(*t.text, "LEVEL 01");
    EXPECT_FLOAT_EQ(t.fontPx, 40.f);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.alignment, TextAnchor::UpperLeft);
    const auto& b = items[2];
    EXPECT_TRUE(b.filled);
    EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
    EXPECT_EQ(b.fillOrigin, int(Image::Right));
}

// Each way of being invisible is tried once: a group with alpha 0, a fill amount of 0 and a height
// of 0. Only the image in the half-faded group is left.
TEST(UICollect, FadedOrEmptyThingsAreLeftOut) {
    UIWorld w;
    auto* group = w.Add<CanvasGroup>("Faded", {500, 500}, {0, 0});
    group->alpha = 0.f;
    w.Add<Image>("InFaded", {100, 100}, {0, 0}, group->gameObject());
    auto* half = w.Add<CanvasGroup>("Half", {500, 500}, {0, 0});
    half->alpha = 0.5f;
    auto* shown = w.Add<Image>("InHalf", {100, 100}, {0, 0}, half->gameObject());
    shown->color.a = 0.8f;
    auto* empty = w.Add<Image>("Empty", {100, 100}, {0, 0});
    empty->type = Image::Type::Filled;
    empty->SetFillAmount(0.f);
    w.Add<Image>("Flat", {100, 0}, {0, 0});
    auto items = w.Collect();
    ASSERT_EQ(items.size(), 1u);
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
}

TEST(UICollect, APressedButtonSquashesItsWholeFace) {
    UIWorld w;
    auto* face = w.Add<Image>("Play", {400, 200}, {0, 0});
    face->gameObject()->AddComponent<Button>();
    // The label sits off the button's centre on purpose. A centred one would stay in place when
    // squashed and could not show which point the squash is about.
    auto* label = w.Add<Text>("Label", {200, 100}, {100, 0}, face->gameObject());
    label->text = "PLAY";
    auto before = w.Collect();
    ASSERT_EQ(before.size(), 2u);
    // Item 0 is the face, as a parent comes before its children. Its rect is already in screen
    // pixels, which is what the press takes.
    Vector2 centre = before[0].rect.center();
    ui::PressAt(centre);
    // The press takes effect when the frame runs, so collecting before it would still show the
    // button at rest.
    w.Frames(1);
    auto held = w.Collect();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_LT(held[0].rect.width, before[0].rect.width);
    EXPECT_LT(held[1].rect.width, before[1].rect.width) << "the label goes down with the button";
    EXPECT_NEAR(held[0].rect.center().x, centre.x, 1e-3f);
    EXPECT_LT(held[1].rect.center().x, before[1].rect.center().x) << "squashed towards the button's centre";
    EXPECT_LT(held[0].color.r, 1.f) << "and darkened by the pressed tint";
    ui::ReleaseAt(centre);
    w.Frames(1);
    // One frame after the release the face is back at its full width.
    EXPECT_FLOAT_EQ(w.Collect()[0].rect.width, before[0].rect.width);
}

}  // namespace
}  // namespace jd
