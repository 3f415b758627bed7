/*
 * Checks rendering components from the outside: materials, trails, particle systems, primitive
 * meshes, renderer bounds and cameras. Most tests build objects in a TestWorld, step its clock by
 * frames or seconds, then read back component state, log messages or trace lines. Time only moves
 * through those steps, so the expected counts and positions follow from frame count, speed and
 * lifetime. The particle tests share a helper that configures a system before it is activated,
 * because activation is what starts it. The mesh shape test needs no world and works on plain mesh
 * data.
 */
#include <gtest/gtest.h>

#include "fixtures/models_test_util.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

TEST(MaterialTest, RendererCopyLeavesTheSharedMaterialAlone) {
    test::TestWorld w;
    auto blob = Materials::Add(std::make_shared<Material>("Blob"));
    blob->SetColor(Color(0, 1, 0));
    auto* r1 = w.Make("a")->AddComponent<MeshRenderer>();
    auto* r2 = w.Make("b")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(Materials::Find("Blob"));
    r2->SetSharedMaterial(blob);

    // The first material() call clones the assigned material and puts the clone in the renderer's
    // slot, which is why sharedMaterial() returns the clone from then on. Code that only wants to
    // read should use sharedMaterial(), or it detaches the renderer from later shared changes.
    auto own = r1->material();
    EXPECT_NE(own, blob);
    EXPECT_EQ(own->name, "Blob (Instance)");
    EXPECT_EQ(own->GetColor(), Color(0, 1, 0));
    EXPECT_EQ(r1->material(), own);  // one copy per renderer
    EXPECT_EQ(r1->sharedMaterial(), own);
    own->SetColor(Color(1, 0, 0));
    EXPECT_EQ(blob->GetColor(), Color(0, 1, 0));
    EXPECT_EQ(r2->sharedMaterial()->GetColor(), Color(0, 1, 0));

    // Changing the shared one reaches every renderer that shares it, not the copy.
    Materials::Find("Blob")->SetColor("_Color", Color(0, 0, 1));
    EXPECT_EQ(r2->sharedMaterial()->GetColor(), Color(0, 0, 1));
    EXPECT_EQ(r1->material()->GetColor(), Color(1, 0, 0));

    // Assigning a material again means the next material() copies that one.
    r1->SetMaterial(blob);
    // Assigning drops the earlier red clone, so sharedMaterial() is the common one again until
    // material() is next called. The new clone is blue because it copies the shared colour at that
    // moment.
    EXPECT_EQ(r1->sharedMaterial(), blob);
    EXPECT_NE(r1->material(), own);
    EXPECT_EQ(r1->material()->GetColor(), Color(0, 0, 1));

    // A renderer without a material still gets one to tint.
    auto* bare = w.Make("c")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
}

TEST(MaterialTest, NamedPropertiesAndIds) {
    test::TestWorld w;
    Material m("Road");
    int mainTex = Shader::PropertyToID("_MainTex");
    // The offset set through the _MainTex id lands in the plain mainTextureOffset field, so both
    // routes must stay in step.
    m.SetTextureOffset(mainTex, {0, 0.5f});
    EXPECT_EQ(m.mainTextureOffset, Vector2(0, 0.5f));
    m.SetInt("_StencilComp", 6);
    m.SetMatrix("_Bone", Matrix4(2.f));
    m.SetMatrix("_Bone", Matrix4(3.f));  // the last write wins
    EXPECT_EQ(m.GetInt("_StencilComp"), 6);
    EXPECT_EQ(m.GetMatrix("_Bone"), Matrix4(3.f));
    EXPECT_TRUE(m.HasProperty("_Bone"));
    EXPECT_FALSE(m.HasProperty("_Other"));
    // Clone carries the named properties over by value: writing 3 to the copy leaves the 6 in the
    // original.
    auto copy = m.Clone();
    EXPECT_EQ(copy->GetInt("_StencilComp"), 6);
    copy->SetInt("_StencilComp", 3);
    EXPECT_EQ(m.GetInt("_StencilComp"), 6);
    // An id that PropertyToID did not hand out is reported in the log, and the test carries on.
    m.SetFloat(987654, 1.f);
    EXPECT_TRUE(w.Logged("no shader property with id 987654"));
    Materials::Add(std::make_shared<Material>());
    EXPECT_EQ(Materials::Find(""), nullptr);
    EXPECT_TRUE(w.Logged("needs a name"));
}

TEST(TrailRendererTest, KeepsOnlyTheLastTimeSecondsOfPoints) {
    test::TestWorld w;
    auto* go = w.Make("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1.f;
    // 180 frames of 0.2 units end at z = 36. At 60 frames a second that is 3 s, long enough for
    // the 1 s window to have dropped old points many times over.
    for (int i = 0; i < 180; ++i) {
        go->transform()->Translate({0, 0, 0.2f});
        w.Frames(1);
        ASSERT_FALSE(trail->points().empty());
        EXPECT_LE(Time::time - trail->points().front().time, 1.0 + 1e-6);
    }
    // A second of points, one per frame at 12 units per second.
    EXPECT_NEAR(double(trail->positionCount()), 61.0, 1.0);
    EXPECT_NEAR(trail->points().back().position.z, 36.f, 1e-3f);
    // The oldest point is about 1 s old, so it lies near 36 - 12 = 24. The tolerance is one frame
    // of travel, 0.2, plus rounding, since the point on the age limit may or may not have been
    // dropped.
    EXPECT_NEAR(trail->points().front().position.z, 24.f, 0.21f);

    // Standing still adds nothing; not emitting lets the old points age away.
    size_t before = trail->positionCount();
    w.Frames(1);
    EXPECT_LT(trail->positionCount(), before);
    trail->emitting = false;
    w.Seconds(1.1);
    EXPECT_EQ(trail->positionCount(), 0u);
    trail->emitting = true;
    w.Frames(1);
    // Emission starts again with a point at the current position, even though the object has not
    // moved.
    EXPECT_EQ(trail->positionCount(), 1u);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0u);
}

namespace {
// Builds a system that emits for 1 s at 20 particles a second, plus a burst of 5, with each
// particle living 0.5 s. The object is inactive while the fields are set; otherwise the system
// would start on its default values.
ParticleSystem* MakeSystem(test::TestWorld& w, const char* name, bool loop, ParticleSystemStopAction action) {
    auto* go = w.Make(name);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = loop;
    ps->duration = 1.f;
    ps->startLifetime = 0.5f;
    ps->emissionRate = 20.f;
    ps->burstCount = 5;
    ps->stopAction = action;
    go->SetActive(true);
    return ps;
}
}  // namespace

TEST(ParticleSystemTest, NonLoopingSystemStopsAfterDurationAndLifetimeThenAppliesItsStopAction) {
    test::TestWorld w;
    test::TraceCapture trace;
    auto* ps = MakeSystem(w, "Poof", false, ParticleSystemStopAction::Disable);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5u);  // the burst
    EXPECT_EQ(trace.Lines("particles", {"\"path\":\"Poof\"", "\"action\":\"play\""}).size(), 1u);
    // Emission ends at 1.0 s, but a particle born just before that lives until nearly 1.5 s. The
    // checks therefore straddle that moment: still playing at 1.45 s, stopped and disabled at 1.55
    // s.
    w.Seconds(1.0);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles still live
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    w.Seconds(0.45);
    EXPECT_TRUE(ps->isPlaying());
    w.Seconds(0.1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->gameObject()->activeSelf());
    EXPECT_EQ(trace.Lines("particles", {"\"path\":\"Poof\"", "\"action\":\"stop\""}).size(), 1u);

    // Destroy as the stop action removes the object.
    auto* gone = MakeSystem(w, "Splat", false, ParticleSystemStopAction::Destroy);
    // The Ref is taken while the object is alive, because the raw pointer must not be used once
    // the stop action has destroyed it.
    Ref<GameObject> ref(gone->gameObject());
    w.Seconds(2.0);
    EXPECT_FALSE(ref);
}

TEST(ParticleSystemTest, LoopingKeepsPlayingAndPlayStopAreTraced) {
    test::TestWorld w;
    test::TraceCapture trace;
    auto* ps = MakeSystem(w, "Wind", true, ParticleSystemStopAction::Disable);
    w.Seconds(5.0);
    EXPECT_TRUE(ps->isPlaying());
    // In steady state 20 a second times 0.5 s gives about 10 live particles, so more than the 5 of
    // a burst shows that the rate emission runs too. time() wraps at the 1 s duration instead of
    // growing to 5.
    EXPECT_GT(ps->particleCount(), 5u);
    EXPECT_LT(ps->time(), 1.f);
    ps->Play();  // already playing: nothing new
    EXPECT_EQ(trace.Lines("particles", {"\"action\":\"play\""}).size(), 1u);

    ps->Stop();
    // An explicit Stop ends isPlaying() at once, unlike a natural end, where it stays true until
    // the last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);  // they fade out on their own
    EXPECT_EQ(trace.Lines("particles", {"\"path\":\"Wind\"", "\"action\":\"stop\""}).size(), 1u);
    w.Seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->gameObject()->activeSelf());  // the stop action follows an explicit stop too

    ps->gameObject()->SetActive(true);  // playOnAwake plays again
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(trace.Lines("particles", {"\"action\":\"play\""}).size(), 2u);
}

TEST(ParticleSystemTest, PlayReachesChildSystemsAndNeverUsesTheGameRandom) {
    test::TestWorld w;
    // Records the first number of the seeded sequence, then rewinds to the same seed. If any
    // particle code drew from the game's generator, the draw at the end of the frames would no
    // longer match.
    Random::InitState(42);
    uint64_t expectFirst = Random::NextU64();
    Random::InitState(42);

    auto* a = MakeSystem(w, "Hit", false, ParticleSystemStopAction::None);
    auto* b = MakeSystem(w, "Hit", false, ParticleSystemStopAction::None);
    auto* sparks = w.Make("Sparks", a->transform());
    sparks->SetActive(false);
    auto* child = sparks->AddComponent<ParticleSystem>();
    // Set while the object is inactive, so activation does not start the child. The parent already
    // began playing before this child existed, so only the later explicit Play can reach it.
    child->playOnAwake = false;
    child->loop = false;
    sparks->SetActive(true);
    w.Frames(10);
    // Both systems share a name and settings and ran for the same frames, so they must match
    // exactly. The count is asserted first because the loop indexes both lists by the first one's
    // size.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (size_t i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << i;
    EXPECT_EQ(Random::NextU64(), expectFirst);

    EXPECT_FALSE(child->isPlaying());
    // Two seconds outlast the 1.5 s run, so the parent has finished and Play starts it afresh
    // instead of being ignored.
    w.Seconds(2.0);
    a->Play();
    EXPECT_TRUE(child->isPlaying());
    a->Stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST(PrimitiveMeshTest, ShapesAreValidFaceOutwardAndFitTheirBounds) {
    for (auto shape : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                       PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        MeshData m = BuildPrimitive(shape, 12);
        std::string why;
        // Validation is fatal on failure because the loop below uses the indices without checking
        // them.
        ASSERT_TRUE(m.Validate(&why)) << int(shape) << ": " << why;
        ASSERT_FALSE(m.indices.empty());
        Bounds want = PrimitiveBounds(shape), got = m.ComputeBounds();
        EXPECT_LT(glm::distance(want.min(), got.min()), 1e-4f) << int(shape);
        EXPECT_LT(glm::distance(want.max(), got.max()), 1e-4f) << int(shape);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
            // The cross product of two edges points to the side given by the winding order, and
            // its length is twice the triangle's area, so a near-zero length means collapsed
            // corners.
            Vector3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(n), 1e-7f) << int(shape) << " triangle " << t / 3 << " is degenerate";
            // The sum needs no averaging, as only its direction matters: a positive dot product
            // means winding and vertex normals agree.
            Vector3 normal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            EXPECT_GT(glm::dot(n, normal), 0.f) << int(shape) << " triangle " << t / 3;
        }
    }
    MeshData broken = BuildPrimitive(PrimitiveMesh::Quad);
    // A whole triangle is added so the index count stays a multiple of three and the out-of-range
    // index is what fails.
    broken.indices.insert(broken.indices.end(), {0, 1, 9});
    std::string why;
    EXPECT_FALSE(broken.Validate(&why));
    EXPECT_NE(why.find("index 9"), std::string::npos);
}

TEST(RendererTest, WorldBoundsFollowTheTransformAndCustomMeshes) {
    test::TestWorld w;
    auto* go = w.Make("Wall");
    go->transform()->SetPosition({0, 1, 10});
    go->transform()->SetLocalScale({8, 2, 1});
    auto* r = go->AddComponent<MeshRenderer>();
    Bounds b = r->bounds();
    // A unit box scaled by (8, 2, 1) has half sizes (4, 1, 0.5); around (0, 1, 10) that gives
    // -4..4, 0..2 and 9.5..10.5.
    EXPECT_LT(glm::distance(b.min(), Vector3(-4, 0, 9.5f)), 1e-4f);
    EXPECT_LT(glm::distance(b.max(), Vector3(4, 2, 10.5f)), 1e-4f);

    auto* soft = w.Make("Blob");
    auto* pm = soft->AddComponent<ProceduralMesh>();
    auto* sr = soft->AddComponent<MeshRenderer>();
    // With Custom, the renderer takes its bounds from the ProceduralMesh on the same object.
    sr->mesh = PrimitiveMesh::Custom;
    pm->SetFromPrimitive(PrimitiveMesh::Sphere);
    uint64_t v = pm->version();
    auto verts = pm->data.vertices;
    for (auto& p : verts) p.y *= 2.f;
    pm->SetVertices(std::move(verts));
    // The version must rise when vertices are replaced, even though their number is unchanged.
    EXPECT_GT(pm->version(), v);
    EXPECT_NEAR(sr->bounds().size().y, 2.f, 1e-4f);
}

TEST(CameraTest, MainCameraAndViewportProjection) {
    test::TestWorld w;
    auto* other = w.Make("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    auto* go = w.Make("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    // The viewport's centre is (0.5, 0.5), and z holds the distance in front of the camera in
    // world units, not a normalised depth.
    Vector3 ahead = cam->WorldToViewportPoint({0, 0, 10}, 0.5625f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
    Vector3 rightUp = cam->WorldToViewportPoint({1, 1, 10}, 0.5625f);
    EXPECT_GT(rightUp.x, 0.5f);
    EXPECT_GT(rightUp.y, 0.5f);
    go->transform()->SetRotation(math::Euler(0, 90, 0));  // now looking along +x
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 0}, 1.f).z, 10.f, 1e-4f);
    // The untagged camera is still active here, yet main() gives null: it does not fall back to a
    // camera without the tag.
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}
