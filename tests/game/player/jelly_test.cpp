#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/foot_splat_controller.hpp"
#include "game/player/soft_body.hpp"
#include "game/player/transform_provider.hpp"
#include "platform/anim/rig.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/renderer.hpp"
#include "fixtures/game_scene.hpp"

using namespace jd;

namespace {
// A jelly sphere on its own: a primitive renderer with a soft body.
struct Jelly : test::GameWorld {
    Jelly() {
        go = Make("Jelly");
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh::Sphere;
        soft = go->AddComponent<SoftBody>();
        Frames(1);
        mesh = go->GetComponent<ProceduralMesh>();
        rest = mesh->data.vertices;
    }
    // Index of the highest and the lowest rest vertex.
    size_t Top() const {
        return size_t(std::max_element(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.y < b.y; }) -
                      rest.begin());
    }
    size_t Bottom() const {
        return size_t(std::min_element(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.y < b.y; }) -
                      rest.begin());
    }
    GameObject* go;
    SoftBody* soft;
    ProceduralMesh* mesh;
    std::vector<Vector3> rest;
};
}  // namespace

// A jolt sideways: the top of the mesh lags and sways, the bottom stays planted, and once the springs
// have come to rest every vertex is exactly back on its rest shape.
TEST(SoftBodyTest, TheTopSwaysTheBottomStaysAndTheSpringsSettleExactly) {
    Jelly j;
    ASSERT_NE(j.mesh, nullptr) << "the soft body made its own copy of the sphere";
    EXPECT_EQ(j.go->GetComponent<MeshRenderer>()->mesh, PrimitiveMesh::Custom);
    const size_t top = j.Top(), bottom = j.Bottom();
    j.go->transform()->SetPosition(Vector3(1, 0, 0));
    j.Frames(1, 0.02);
    const auto& v = j.mesh->data.vertices;
    EXPECT_LT(v[top].x - j.rest[top].x, -0.2f) << "the top is left behind";
    EXPECT_NEAR(glm::distance(v[bottom], j.rest[bottom]), 0.f, 1e-5f) << "the bottom does not move";
    float swing = 0.f;
    for (int i = 0; i < 20; ++i) {
        j.Frames(1, 0.02);
        swing = std::max(swing, v[top].x - j.rest[top].x);
    }
    EXPECT_GT(swing, 0.01f) << "it overshoots: a wobble, not a slow follow";
    j.Frames(300, 0.02);
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], j.rest[i]) << "vertex " << i;
    for (size_t i = 0; i < j.soft->vertexCount(); ++i)
        ASSERT_EQ(j.soft->position(i), j.go->transform()->TransformPoint(j.rest[i])) << "snapped, vertex " << i;
}

// The body's step over all vertices is the jelly vertex's spring step, vertex by vertex.
TEST(SoftBodyTest, TheStepIsTheJellyVertexSpringForEveryVertex) {
    Jelly j;
    std::vector<SoftBody::JellyVertex> springs;
    for (size_t i = 0; i < j.rest.size(); ++i)
        springs.emplace_back(int(i), j.go->transform()->TransformPoint(j.rest[i]));
    for (int step = 0; step < 30; ++step) {
        j.go->transform()->SetPosition(Vector3(0.3f * float(step), 0.f, std::sin(float(step))));
        j.Frames(1, 0.02);
        for (auto& v : springs) {
            v.Shake(j.go->transform()->TransformPoint(j.rest[size_t(v.ID)]), j.soft->mass(), j.soft->springStiffness(),
                    j.soft->springDamping());
            ASSERT_LT(glm::distance(j.soft->position(size_t(v.ID)), v.Position), 1e-4f)
                << "vertex " << v.ID << " at step " << step;
        }
    }
}

// The player's jelly body wobbles in the game: after the run starts its torso mesh is off its rest shape.
TEST(SoftBodyTest, ThePlayersBodyWobblesWhenTheRunStarts) {
    test::GameScene g(1);
    GameObject* torso = g.At("Player/Blob/Body/UpperTorso/_parent/Shape");
    ASSERT_NE(torso, nullptr);
    auto* mesh = torso->GetComponent<ProceduralMesh>();
    ASSERT_NE(mesh, nullptr);
    const std::vector<Vector3> rest = BuildPrimitive(PrimitiveMesh::Capsule, 16).vertices;
    ASSERT_EQ(mesh->data.vertices.size(), rest.size());
    g.StartRun();
    float most = 0.f;
    for (int i = 0; i < 20; ++i) {
        g.Frames(1);
        for (size_t k = 0; k < rest.size(); ++k) most = std::max(most, glm::distance(mesh->data.vertices[k], rest[k]));
    }
    EXPECT_GT(most, 0.05f) << "the torso shape moved off its rest shape";
    for (auto& l : g.Problems()) ADD_FAILURE() << l;
}

// Running, the feet leave splats sized to the blob in its colour, each with a footstep; a tiny blob
// still leaves splats of size 0.2; with every pooled splat busy a step is only heard.
TEST(FootSplatTest, RunningFeetLeaveSplatsInTheBlobsColourSizedToIt) {
    test::GameScene g(2);  // a blue row
    auto* feet = g.At("Player/Blob/Body")->GetComponent<FootSplatController>();
    ASSERT_NE(feet, nullptr);
    ASSERT_EQ(feet->InstanciatedParts.size(), 8u);
    for (auto& p : feet->InstanciatedParts) EXPECT_EQ(p->startColor, Materials::Find("JellyBlue")->color);
    g.StartRun();
    g.Seconds(1.0);
    int steps = g.CountWith("sound", "FootStep");
    EXPECT_GE(steps, 2) << "the run cycle's foot contacts reached the splats";
    int live = 0;
    for (auto& p : feet->InstanciatedParts) live += p->gameObject()->activeInHierarchy();
    EXPECT_GE(live, 1);
    EXPECT_NEAR(feet->lastSplatSize().x, 5.f * g.gm()->scaleController->PlayerScale, 1e-4f);

    struct Case {
        float size;
        float splat;
    } cases[] = {{0.f, 0.2f}, {0.04f, 0.2f}, {0.5f, 2.5f}};
    for (const Case& c : cases) {
        g.gm()->scaleController->PlayerScale = c.size;
        feet->SpawnOnLeftFoot();
        EXPECT_NEAR(feet->lastSplatSize().x, c.splat, 1e-5f) << "size " << c.size;
    }
    for (auto& p : feet->InstanciatedParts) p->gameObject()->SetActive(true);  // all busy
    g.Seconds(0.2);
    int before = g.CountWith("sound", "FootStep");
    feet->SpawnOnRightFoot();
    g.Frames(1);
    EXPECT_EQ(g.CountWith("sound", "FootStep"), before + 1) << "the step is still heard";
}

// The material the blob is drawn with, in each of the three colours, gets the feet's world-to-local
// matrices every frame (the jelly shader pools its colour around them).
TEST(TransformProviderTest, TheMaterialHoldsEachFootsWorldToLocalMatrix) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        test::GameScene g(level);
        auto* provider = g.At("Player/Blob/Body")->GetComponent<TransformProvider>();
        ASSERT_NE(provider, nullptr);
        ASSERT_NE(provider->feeds(), nullptr);
        auto* torso = g.At("Player/Blob/Body/UpperTorso/_parent/Shape")->GetComponent<MeshRenderer>();
        EXPECT_EQ(provider->feeds(), torso->sharedMaterial().get()) << "fed " << provider->feeds()->name << ", drawn with "
                                                                    << torso->sharedMaterial()->name;
        // The rig holds still, so this frame's foot is the one the provider saw.
        g.At("Player/Blob/Body")->GetComponent<ProceduralRig>()->SetEnabled(false);
        g.Frames(2);
        Transform* foot = g.At("Player/Blob/Body/LeftUpperLeg/LeftLowerLeg/_parent/Foot")->transform();
        Matrix4 m = provider->feeds()->GetMatrix("_LeftFootWorldToLocal");
        Vector3 local = Vector3(m * Vector4(foot->position(), 1.f));
        EXPECT_NEAR(glm::length(local), 0.f, 1e-3f) << "the foot's own position is its origin";
        Vector3 above = Vector3(m * Vector4(foot->TransformPoint(Vector3(0, 1, 0)), 1.f));
        EXPECT_NEAR(glm::distance(above, Vector3(0, 1, 0)), 0.f, 1e-3f);
    }
}
