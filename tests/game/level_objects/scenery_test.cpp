#include <gtest/gtest.h>

#include "game/camera/enable_later.hpp"
#include "game/camera/flame_control.hpp"
#include "game/camera/hight_adjust.hpp"
#include "game/camera/item_follow.hpp"
#include "game/camera/smoke_control.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "fixtures/hazard_world.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/input.hpp"

using namespace jd;

namespace {
struct ScreenSize {
    ScreenSize(int w, int h) : w0(Screen::width), h0(Screen::height) {
        Screen::width = w;
        Screen::height = h;
    }
    ~ScreenSize() {
        Screen::width = w0;
        Screen::height = h0;
    }
    int w0, h0;
};

// Where the main camera of the real game scene sits after a few frames on a screen of this size.
Vector3 MainCameraAt(int w, int h, Vector3* back = nullptr) {
    ScreenSize screen(w, h);
    test::HazardWorld world;
    world.Frames(30);
    Transform* cam = GameObject::Find("Main Camera")->transform();
    if (back) *back = -cam->forward();
    return cam->position();
}
}  // namespace

// Tall, narrow screens pull the follow camera back along its own axis, by up to one unit.
TEST(HightAdjustTest, NarrowScreensPullTheCameraBack) {
    Vector3 back;
    const Vector3 wide = MainCameraAt(750, 1000, &back);  // 0.75: where the scene put it
    struct Case {
        int w, h;
        float pulled;
    };
    for (Case c : {Case{1080, 1920, 1.f}, Case{700, 1000, 1.f / 3.f}, Case{600, 1000, 1.f}, Case{480, 1000, 1.f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Vector3 d = MainCameraAt(c.w, c.h) - wide;
        EXPECT_NEAR(glm::length(d), c.pulled, 0.01f);
        EXPECT_GT(glm::dot(glm::normalize(d), back), 0.99f) << "straight back along its view";
    }
    EXPECT_FLOAT_EQ(HightAdjust::Correction(1080, 1920), -1.f);
    EXPECT_FLOAT_EQ(HightAdjust::Correction(750, 1000), 0.f);
}

// SetpBack clamps to five steps: five units further back and 15 degrees more tilt, over a second.
TEST(HightAdjustTest, SteppingBackClampsToFiveSteps) {
    ScreenSize screen(1080, 1920);
    test::HazardWorld w;
    w.Frames(2);
    GameObject* cam = GameObject::Find("FollowCam");
    auto* adjust = cam->GetComponent<HightAdjust>();
    auto* ext = cam->GetComponent<CameraOffset>();
    ASSERT_TRUE(adjust && ext);
    const float z0 = ext->offset.z;
    const float tilt0 = cam->transform()->localEulerAngles().x;
    adjust->SetpBack(7.f);
    w.Seconds(0.5);
    EXPECT_LT(ext->offset.z, z0 - 0.5f);
    EXPECT_GT(ext->offset.z, z0 - 5.f) << "still on its way";
    w.Seconds(0.6);
    EXPECT_NEAR(ext->offset.z, z0 - 5.f, 1e-3f);
    EXPECT_NEAR(cam->transform()->localEulerAngles().x, tilt0 + 15.f, 0.05f);
}

TEST(SceneryTest, ItemFollowEnableLaterAndFlames) {
    test::HazardWorld w;
    w.Track();
    w.Size(0.35f);
    w.Run();
    // Follows the player's runner in z only, easing at twice the frame time.
    GameObject* cloud = w.Make("Cloud");
    cloud->SetActive(false);
    auto* follow = cloud->AddComponent<ItemFollow>();
    follow->GetPlayer = true;
    follow->offset = Vector3(0.f, 0.f, 10.f);
    cloud->transform()->SetPosition(Vector3(5.f, 7.f, 0.f));
    cloud->SetActive(true);
    GameObject* still = w.Make("Still");
    still->AddComponent<ItemFollow>();  // no target, no player: stays put
    still->transform()->SetPosition(Vector3(1.f, 2.f, 3.f));

    // Hidden at once, shown after `time`, and again hidden and rescheduled when re-enabled.
    GameObject* sign = w.Make("Sign");
    GameObject* holder = w.Make("Holder");
    holder->SetActive(false);
    auto* later = holder->AddComponent<EnableLater>();
    later->obj = sign;
    later->time = 1.5f;
    holder->SetActive(true);
    EXPECT_FALSE(sign->activeSelf());

    GameObject* post = w.Spawn("hazards/flame_post", Vector3(6.f, 0.f, 10.f));
    auto* flame = post->GetComponentInChildren<ParticleSystem>();
    w.Seconds(0.9);
    EXPECT_FALSE(flame->isPlaying()) << "the flame starts a second after it is built";
    w.Seconds(0.7);  // 1.6 s
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_TRUE(flame->isEmitting());
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(sign->activeSelf());
    w.Seconds(1.0);  // 2.6 s
    EXPECT_FALSE(sign->activeSelf());
    w.Seconds(0.6);  // 3.2 s
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_FALSE(flame->isEmitting()) << "off again two seconds after it lit";
    w.Seconds(2.0);  // 5.2 s
    EXPECT_TRUE(flame->isEmitting());

    const Vector3 c = cloud->transform()->position();
    EXPECT_FLOAT_EQ(c.x, 5.f);
    EXPECT_FLOAT_EQ(c.y, 7.f);
    // Easing at rate 2 trails a runner at speed v by v / 2.
    EXPECT_NEAR(c.z, w.z() + 10.f - w.runner()->ForwardSpeed / 2.f, 0.5f);
    EXPECT_EQ(still->transform()->position(), Vector3(1.f, 2.f, 3.f));
}

// Smoke puffs when its object lands on something tagged "Ground", and not before.
TEST(SceneryTest, SmokePuffsWhenItsObjectLandsOnTheGround) {
    struct Case {
        const char* groundTag;
        bool puffs;
    };
    for (Case c : {Case{"Ground", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.groundTag);
        test::HazardWorld w;
        GameObject* floor = w.Spawn("track/straight_20", Vector3(0.f, 0.f, 30.f));
        floor->tag = c.groundTag;
        GameObject* brick = w.Make("Brick");
        brick->transform()->SetPosition(Vector3(0.f, 4.f, 40.f));
        brick->AddComponent<Rigidbody>();
        brick->AddComponent<BoxCollider>();
        GameObject* dust = w.Make("Dust", brick->transform());
        dust->SetActive(false);  // the effect is set up before it wakes, as content does
        auto* trigger = dust->AddComponent<SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.6f);
        auto* puff = dust->AddComponent<ParticleSystem>();
        puff->playOnAwake = false;
        puff->loop = false;
        dust->AddComponent<SmokeControl>();
        dust->SetActive(true);
        w.Seconds(0.3);
        EXPECT_FALSE(puff->isPlaying()) << "still falling";
        w.Seconds(1.5);
        EXPECT_LT(brick->transform()->position().y, 1.f) << "it landed";
        EXPECT_EQ(puff->isPlaying(), c.puffs);
    }
}
