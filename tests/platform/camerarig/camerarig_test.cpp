#include <gtest/gtest.h>

#include "platform/camerarig/camera_brain.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
struct RigFixture {
    test::TestWorld w;
    GameObject* mainGo = [this] {
        auto* g = w.Make("Main Camera");
        g->tag = "MainCamera";
        return g;
    }();
    Camera* cam = mainGo->AddComponent<Camera>();
    CameraBrain* brain = mainGo->AddComponent<CameraBrain>();

    VirtualCamera* Vcam(const char* name, int priority, Vector3 at = Vector3(0.f)) {
        auto* g = w.Make(name);
        g->transform()->SetPosition(at);
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    Vector3 camPos() const { return mainGo->transform()->position(); }
};

float Dist(Vector3 a, Vector3 b) { return glm::distance(a, b); }
}  // namespace

TEST(CameraBrainTest, PicksTheHighestPriorityAndBreaksTiesByLastActivation) {
    RigFixture f;
    auto* a = f.Vcam("A", 10, {1, 0, 0});
    auto* b = f.Vcam("B", 10, {2, 0, 0});
    auto* low = f.Vcam("Low", 5, {3, 0, 0});
    f.brain->defaultBlend = 0.f;
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), b);  // activated after A
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), a);
    EXPECT_NEAR(Dist(f.camPos(), {1, 0, 0}), 0.f, 1e-5f);
    low->priority = 11;
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), low);
    low->SetEnabled(false);
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), a);
    // A camera under an inactive parent is not a candidate.
    auto* parent = f.w.Make("Rig");
    auto* child = f.Vcam("Child", 50);
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), a);
}

TEST(CameraBrainTest, FirstLiveCameraCutsAndChangesBlendEaseInOutWithoutOvershoot) {
    RigFixture f;
    f.mainGo->transform()->SetPosition({100, 100, 100});
    auto* a = f.Vcam("A", 10, {0, 0, 0});
    a->fieldOfView = 40.f;
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {0, 0, 0}), 0.f, 1e-5f);  // nothing shown before: a cut
    EXPECT_FALSE(f.brain->isBlending());
    EXPECT_EQ(f.cam->fieldOfView, 40.f);

    auto* b = f.Vcam("B", 20, {10, 0, 0});
    b->fieldOfView = 60.f;
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) {
        f.w.Frames(1);
        xs.push_back(f.camPos().x);
    }
    EXPECT_EQ(xs[0], 0.f);  // the blend starts where the view was
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], xs[i - 1]) << i;
        EXPECT_LE(xs[i], 10.f) << i;
    }
    // Frame 15 of 30 is the middle of the ease; slow at both ends.
    EXPECT_NEAR(xs[15], 5.f, 0.05f);
    EXPECT_LT(xs[1] - xs[0], xs[16] - xs[15]);
    EXPECT_LT(xs[29], 10.f);
    EXPECT_FLOAT_EQ(xs[30], 10.f);  // 0.5 s after the switch
    EXPECT_FALSE(f.brain->isBlending());
    EXPECT_EQ(f.cam->fieldOfView, 60.f);
}

TEST(CameraBrainTest, DeactivatingOrDestroyingTheLiveCameraHandsOver) {
    RigFixture f;
    auto* a = f.Vcam("A", 20, {0, 0, 0});
    auto* b = f.Vcam("B", 10, {0, 0, 10});
    auto* c = f.Vcam("C", 5, {0, 5, 0});
    f.w.Frames(1);
    ASSERT_EQ(f.brain->activeVirtualCamera(), a);
    a->gameObject()->SetActive(false);
    f.w.Frames(1);
    EXPECT_EQ(f.brain->activeVirtualCamera(), b);
    EXPECT_TRUE(f.brain->isBlending());
    EXPECT_NEAR(Dist(f.camPos(), {0, 0, 0}), 0.f, 1e-5f);
    f.w.Seconds(0.5);
    EXPECT_NEAR(Dist(f.camPos(), {0, 0, 10}), 0.f, 1e-4f);

    Destroy(b->gameObject());
    f.w.Frames(2);
    EXPECT_EQ(f.brain->activeVirtualCamera(), c);
    f.w.Seconds(0.6);
    EXPECT_NEAR(Dist(f.camPos(), {0, 5, 0}), 0.f, 1e-4f);

    // With no candidates the camera stays put, and the next one cuts in.
    c->gameObject()->SetActive(false);
    f.w.Frames(3);
    EXPECT_EQ(f.brain->activeVirtualCamera(), nullptr);
    EXPECT_NEAR(Dist(f.camPos(), {0, 5, 0}), 0.f, 1e-4f);
    a->gameObject()->SetActive(true);
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {0, 0, 0}), 0.f, 1e-5f);
}

TEST(VirtualCameraTest, FollowOffsetLookAtAndCameraOffsetExtension) {
    RigFixture f;
    auto* target = f.w.Make("Player");
    target->transform()->SetPosition({1, 2, 3});
    auto* v = f.Vcam("Follow", 10);
    v->follow = target->transform();
    v->followOffset = {0, 3, -6};
    auto* ext = v->gameObject()->AddComponent<CameraOffset>();
    ext->offset = {0, 0, 0};
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {1, 5, -3}), 0.f, 1e-5f);
    EXPECT_NEAR(Dist(v->transform()->position(), {1, 5, -3}), 0.f, 1e-5f);

    // Without a look-at target the camera keeps its own rotation; the extension moves in its frame.
    v->transform()->SetRotation(math::Euler(0, 90, 0));  // camera right is world -z
    ext->offset = {1, 0, 0};
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {1, 5, -4}), 0.f, 1e-4f);
    EXPECT_LT(math::Angle(f.mainGo->transform()->rotation(), math::Euler(0, 90, 0)), 0.01f);

    // Looking at the target: aim from the follow position, then offset sideways in the aimed frame.
    v->lookAt = target->transform();
    f.w.Frames(1);
    Quaternion aim = math::LookRotation(Vector3(1, 2, 3) - Vector3(1, 5, -3));
    Vector3 expected = Vector3(1, 5, -3) + aim * Vector3(1, 0, 0);
    EXPECT_NEAR(Dist(f.camPos(), expected), 0.f, 1e-4f);
    EXPECT_LT(math::Angle(f.mainGo->transform()->rotation(), aim), 0.01f);

    // The follow is rigid without damping.
    target->transform()->SetPosition({1, 2, 13});
    ext->SetEnabled(false);
    v->lookAt.reset();
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {1, 5, 7}), 0.f, 1e-4f);
}

TEST(VirtualCameraTest, DampingCatchesUpWithoutOvershootAndOnlyOnDampedAxes) {
    RigFixture f;
    auto* target = f.w.Make("Player");
    auto* v = f.Vcam("Follow", 10);
    v->follow = target->transform();
    v->followOffset = {0, 0, 0};
    v->damping = {0.f, 0.f, 0.5f};
    f.w.Frames(1);  // first pose snaps
    EXPECT_NEAR(Dist(f.camPos(), {0, 0, 0}), 0.f, 1e-5f);
    target->transform()->SetPosition({4, 0, 10});
    float prevZ = 0.f;
    for (int i = 0; i < 30; ++i) {
        f.w.Frames(1);
        EXPECT_FLOAT_EQ(f.camPos().x, 4.f);  // undamped axis is rigid
        EXPECT_GT(f.camPos().z, prevZ);
        EXPECT_LT(f.camPos().z, 10.f);
        prevZ = f.camPos().z;
    }
    EXPECT_NEAR(prevZ, 9.9f, 0.01f);  // 99% after the damping time
    // A camera that comes back to life jumps to its target instead of damping from where it was.
    v->gameObject()->SetActive(false);
    target->transform()->SetPosition({0, 0, 50});
    v->gameObject()->SetActive(true);
    f.w.Frames(1);
    EXPECT_NEAR(f.camPos().z, 50.f, 1e-4f);
}

// A box between the target and the camera: the camera moves in along its line of sight that frame, to
// just short of the box, and the target keeps its place on screen; once the box has gone the camera goes
// back out over the release time, never past where it wants to be. A target inside a box pulls nothing.
TEST(VirtualCameraTest, AColliderKeepsObstaclesOutOfTheLineOfSight) {
    RigFixture f;
    auto* target = f.w.Make("Player");
    auto* v = f.Vcam("Follow", 10);
    v->follow = target->transform();
    v->followOffset = {0, 3, -6};
    auto* collider = v->gameObject()->AddComponent<CameraCollider>();
    collider->targetHeight = 0.f;
    collider->margin = 0.25f;
    collider->releaseTime = 0.5f;
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {0, 3, -6}), 0.f, 1e-5f);

    // A flat box across the line at z -2..-1, y 0..2: the line from the target leaves it at z -1.
    auto* slab = f.w.Make("Trailer");
    slab->transform()->SetPosition({0, 1, -1.5f});
    slab->transform()->SetLocalScale({8, 2, 1});
    slab->AddComponent<MeshRenderer>();
    slab->AddComponent<CameraObstacle>();
    f.w.Frames(1);
    const Vector3 along = glm::normalize(Vector3(0, 3, -6));
    EXPECT_NEAR(glm::length(glm::cross(f.camPos(), along)), 0.f, 1e-4f) << "off the line of sight";
    EXPECT_NEAR(f.camPos().z, -0.75f, 1e-3f) << "the margin short of the box's near face";

    slab->SetActive(false);
    float prev = glm::length(f.camPos());
    for (int i = 0; i < 30; ++i) {
        f.w.Frames(1);
        const float d = glm::length(f.camPos());
        EXPECT_GT(d, prev);
        EXPECT_LE(d, glm::length(Vector3(0, 3, -6)) + 1e-4f);
        prev = d;
    }
    EXPECT_NEAR(Dist(f.camPos(), {0, 3, -6}), 0.f, 0.07f);

    slab->SetActive(true);
    target->transform()->SetPosition({0, 1, -1.5f});  // inside it
    f.w.Frames(1);
    EXPECT_NEAR(Dist(f.camPos(), {0, 4, -7.5f}), 0.f, 0.07f);
}
