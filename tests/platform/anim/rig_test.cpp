/*
 * Tests the procedural rig that poses a jelly body's joints from the state of an animator, using
 * the shipped body templates. Most tests make a character, play a state on its animator, let the
 * world run, and then compare snapshots of the joints' local placements or measure a single leg's
 * swing. The expected behaviour is that a pose follows from the state and the time spent in it,
 * apart from a short blend after a switch. Content and materials must be loaded before a template
 * is instantiated, which the RigWorld constructor takes care of.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/anim/rig.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/renderer.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {

// Paths are relative to the body. The order is shared with the table of rig fields in the template
// test, where entry i of one is checked against entry i of the other, so a change here needs the
// same change there.
const char* const kJoints[] = {"UpperTorso/Head",
                               "UpperTorso",
                               "UpperTorso/leftUpperArm",
                               "UpperTorso/leftUpperArm/LeftLowerArm",
                               "UpperTorso/RightUpperArm",
                               "UpperTorso/RightUpperArm/RightLowerArm",
                               "LeftUpperLeg",
                               "LeftUpperLeg/LeftLowerLeg",
                               "RightUpperLeg",
                               "RightUpperLeg/RightLowerLeg"};

// Local values, so that characters standing at different places can still be compared joint by
// joint.
struct Placement {
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
};
using Snapshot = std::vector<Placement>;

// Largest joint difference between two snapshots, in degrees (positions count 1 degree per cm).
float Difference(const Snapshot& a, const Snapshot& b) {
    // Walks the length of the first snapshot, so the second must be at least as long; two empty
    // ones count as equal. A joint moved by 0.02 units scores 2, and a scale changed by 0.1 scores
    // 10, so one threshold serves all three quantities.
    float worst = 0.f;
    for (size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, math::Angle(a[i].rot, b[i].rot));
        worst = std::max(worst, glm::length(a[i].pos - b[i].pos) * 100.f);
        worst = std::max(worst, glm::length(a[i].scale - b[i].scale) * 100.f);
    }
    return worst;
}

// The game's arrangement: the animator on "Blob", the body template below it.
class RigWorld : public ::testing::Test {
protected:
    // The world member is already built when this body runs. The content root has to be set before
    // the first Resources::Load of a test.
    RigWorld() {
        Content::SetRoot(JD_SOURCE_DIR "/assets");
        LoadMaterials(JD_SOURCE_DIR "/assets/materials.json");
    }

    struct Character {
        GameObject* blob;
        Animator* anim;
        GameObject* body;
        ProceduralRig* rig;
    };

    // When the body can't be instantiated the expectation fails but the test goes on, with a null
    // body and rig; callers that need the rig assert it themselves or rely on the template being
    // sound. The x offset lets two characters stand side by side.
    Character Make(const char* path = "characters/jelly_body", float x = 0.f) {
        GameObject* blob = world.Make("Blob");
        blob->transform()->SetLocalPosition({x, 0, 0});
        auto* anim = blob->AddComponent<Animator>();
        GameObject* body = Instantiate(Resources::Load(path), blob->transform());
        EXPECT_NE(body, nullptr);
        return {blob, anim, body, body ? body->GetComponent<ProceduralRig>() : nullptr};
    }

    // A missing joint fails the test and is left out, which shifts the entries after it, so
    // snapshots line up only when every joint was found.
    static Snapshot Snap(GameObject* body) {
        Snapshot s;
        for (const char* p : kJoints) {
            Transform* t = body->transform()->Find(p);
            EXPECT_NE(t, nullptr) << p;
            if (t) s.push_back({t->localPosition(), t->localRotation(), t->localScale()});
        }
        return s;
    }

    // The state's pose after `seconds` in it.
    Snapshot PoseOf(const std::string& state, float seconds, float speed = 1.f) {
        // Each call adds a new character to the same world and advances that world's time, so
        // characters made earlier move on too. Snapshots of those must be taken before calling
        // this. The speed is set before Play so that it holds for the whole time in the state.
        Character c = Make();
        c.anim->speed = speed;
        c.anim->Play(state);
        world.Seconds(seconds);
        return Snap(c.body);
    }

    // Forward swing of a joint hanging along -y, in degrees (positive: forward).
    static float Swing(const Transform* t) {
        // An unrotated joint gives (0, -1, 0) and so 0 degrees; one turned to point at (0, -0.87,
        // 0.5) gives about 30.
        Vector3 d = t->localRotation() * Vector3(0, -1, 0);
        return std::atan2(d.z, -d.y) * math::Rad2Deg;
    }

    // rfind with position 0 matches only at the start of a line, so a message that merely mentions
    // an error further on doesn't count.
    bool ContentErrorLogged() const {
        for (auto& l : world.logs)
            if (l.rfind("error", 0) == 0 || l.rfind("Error", 0) == 0) return true;
        return false;
    }

    test::TestWorld world;
};

TEST(RigMotionTable, StateNamesMapToMotionsAndUnknownIsIdle) {
    struct Case {
        const char* state;
        RigMotion motion;
    } cases[] = {
        {"Idle", RigMotion::Idle},         {"Jogging", RigMotion::Run},         {"InjuredRunLeft", RigMotion::Run},
        {"Crawl", RigMotion::Crawl},       {"Balance", RigMotion::Balance},     {"Floating", RigMotion::Floating},
        {"Kick", RigMotion::Kick},         {"SwordAttack", RigMotion::SwordAttack}, {"Jump", RigMotion::Jump},
        {"Hit", RigMotion::Hit},           {"Stand", RigMotion::Stand},         {"Dance", RigMotion::Dance},
        {"Win", RigMotion::Win},           {"Fail", RigMotion::Fail},           {"Moonwalk", RigMotion::Idle},
        {"", RigMotion::Idle},             {"jogging", RigMotion::Idle},
    };
    for (const Case& c : cases) EXPECT_EQ(ProceduralRig::MotionFor(c.state), c.motion) << c.state;
}

TEST_F(RigWorld, TemplatesLoadCleanWithTenLimbsEachWithAVisualRoot) {
    for (const char* path : {"characters/jelly_body", "characters/jelly_body_ai"}) {
        auto tpl = Resources::Load(path);
        ASSERT_NE(tpl, nullptr) << path;
        // Reported one by one without stopping, so a single run shows all of a template's errors.
        for (auto& e : tpl->errors()) ADD_FAILURE() << e.ToString();
        Character c = Make(path);
        ASSERT_NE(c.rig, nullptr) << path;
        EXPECT_EQ(c.body->name, "Body");
        const std::string material = std::string(path).ends_with("_ai") ? "JellyRival" : "JellyGreen";
        for (const char* p : kJoints) {
            Transform* joint = c.body->transform()->Find(p);
            ASSERT_NE(joint, nullptr) << path << ": " << p;
            Transform* visual = joint->Find("_parent");
            ASSERT_NE(visual, nullptr) << path << ": " << p << " has no _parent";
            std::vector<MeshRenderer*> shapes;
            visual->gameObject()->GetComponentsInChildren(shapes);
            ASSERT_FALSE(shapes.empty()) << p;
            // The segment's own jelly shape carries the level colour.
            EXPECT_EQ(shapes[0]->sharedMaterial()->name, material) << p;
        }
        // Each joint is wired into the rig.
        const Ref<Transform> ProceduralRig::*fields[] = {
            &ProceduralRig::head,          &ProceduralRig::upperTorso,    &ProceduralRig::leftUpperArm,
            &ProceduralRig::leftLowerArm,  &ProceduralRig::rightUpperArm, &ProceduralRig::rightLowerArm,
            &ProceduralRig::leftUpperLeg,  &ProceduralRig::leftLowerLeg,  &ProceduralRig::rightUpperLeg,
            &ProceduralRig::rightLowerLeg};
        // The rig's fields are read through pointers to members, which lets one loop compare them
        // with the joints found by path.
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ((c.rig->*fields[i]).get(), c.body->transform()->Find(kJoints[i])) << kJoints[i];
        // Two eyes on the head, dark pupils in them.
        EXPECT_NE(c.body->transform()->Find("UpperTorso/Head/_parent/EyeL/Pupil"), nullptr);
        EXPECT_NE(c.body->transform()->Find("UpperTorso/Head/_parent/EyeR/Pupil"), nullptr);
    }
    // Running for a while also catches errors that are logged only once the characters are being
    // updated.
    world.Seconds(0.5);
    EXPECT_FALSE(ContentErrorLogged()) << (world.logs.empty() ? "" : world.logs.front());
}

TEST_F(RigWorld, StandsOneUnitTallWithFeetOnTheGround) {
    // The limits start inverted, so the first shape sets both. A body without shapes returns them
    // as they are, and the height checks then fail.
    auto extent = [](GameObject* body) {
        std::vector<MeshRenderer*> shapes;
        body->GetComponentsInChildren(shapes);
        float lo = 1e9f, hi = -1e9f;
        for (auto* r : shapes) {
            Bounds b = r->bounds();
            lo = std::min(lo, b.min().y);
            hi = std::max(hi, b.max().y);
        }
        return std::pair{lo, hi};
    };
    Character c = Make();
    auto [lo, hi] = extent(c.body);  // rest pose, as authored
    EXPECT_NEAR(lo, 0.f, 0.02f);
    EXPECT_NEAR(hi, 1.f, 0.03f);
    // Idle breathing keeps the feet planted.
    for (int i = 0; i < 8; ++i) {
        world.Seconds(0.3);
        auto [l, h] = extent(c.body);
        EXPECT_NEAR(l, 0.f, 0.02f);
        EXPECT_NEAR(h, 1.f, 0.05f);
    }
}

TEST_F(RigWorld, EveryStatePosesDifferentlyFromIdleAndFromEachOther) {
    const char* states[] = {"Jogging", "Crawl", "Balance", "Floating", "Kick", "SwordAttack",
                            "Jump",    "Hit",   "Stand",   "Dance",    "Win",  "Fail"};
    // Two moments per state, so a looping pose that passes near rest once still shows its shape.
    const float at[] = {0.45f, 0.8f};
    std::vector<std::array<Snapshot, 2>> poses;
    std::array<Snapshot, 2> idle;
    // Idle moves as well, so it is sampled at the same two moments as the states it is compared
    // with.
    for (int k = 0; k < 2; ++k) idle[k] = PoseOf("Idle", at[k]);
    for (const char* s : states) {
        std::array<Snapshot, 2> p;
        for (int k = 0; k < 2; ++k) p[k] = PoseOf(s, at[k]);
        for (int k = 0; k < 2; ++k) EXPECT_GT(Difference(p[k], idle[k]), 15.f) << s << " at " << at[k] << " s";
        poses.push_back(p);
    }
    // Against idle both moments must differ, but between two states one is enough: different
    // motions may pass through a similar pose once.
    for (size_t i = 0; i < poses.size(); ++i)
        for (size_t j = i + 1; j < poses.size(); ++j)
            EXPECT_GT(std::max(Difference(poses[i][0], poses[j][0]), Difference(poses[i][1], poses[j][1])), 10.f)
                << states[i] << " and " << states[j] << " look alike";
}

TEST_F(RigWorld, UnknownStatePosesAsIdle) {
    Snapshot idle = PoseOf("Idle", 0.7f);
    Character c = Make();
    c.anim->Play("Moonwalk");
    world.Seconds(0.7);
    EXPECT_EQ(c.rig->currentMotion(), RigMotion::Idle);
    EXPECT_LT(Difference(Snap(c.body), idle), 0.01f);
    // And it does move: idle breathes.
    EXPECT_GT(Difference(idle, PoseOf("Idle", 1.3f)), 0.5f);
}

TEST_F(RigWorld, RunningSwingFrequencyFollowsAnimatorSpeed) {
    // Counts the left leg's swing reversals (forward-most and back-most points) over 3 s of game time.
    auto reversals = [&](float speed) {
        Character c = Make();
        c.anim->speed = speed;
        c.anim->Play("Jogging");
        Transform* leg = c.body->transform()->Find("LeftUpperLeg");
        int count = 0;
        // The deltas of successive frames change sign at a reversal. At frame 0 the delta is taken
        // against the initial 0 and means nothing, so prevDelta is first stored at frame 1 and the
        // comparison starts at frame 2.
        float prev = 0.f, prevDelta = 0.f, maxSwing = 0.f;
        for (int f = 0; f < 180; ++f) {
            world.Frames(1);
            float s = Swing(leg);
            float d = s - prev;
            if (f > 1 && d * prevDelta < 0.f) ++count;
            if (f > 0) prevDelta = d;
            prev = s;
            maxSwing = std::max(maxSwing, std::fabs(s));
        }
        // Speed changes how often the leg swings, not how far, so the same amplitude is expected
        // at each speed.
        EXPECT_NEAR(maxSwing, c.rig->swingAngle, 3.f) << "speed " << speed;
        return count;
    };
    // Taken from a default-constructed rig, so the expectation holds only while the template keeps
    // the default stride rate. With a rate of R the counts expected are 3R at speed 0.5, 6R at 1
    // and 12R at 2; the tolerance of 1.5 covers a window that begins or ends in mid-swing.
    const float rate = ProceduralRig().strideRate;
    for (float speed : {0.5f, 1.f, 2.f}) {
        // Two reversals per stride cycle.
        float expected = 2.f * rate * speed * 3.f;
        EXPECT_NEAR(float(reversals(speed)), expected, 1.5f) << "speed " << speed;
    }
}

TEST_F(RigWorld, JellySquashesOnFootContacts) {
    Character c = Make();
    c.anim->Play("Jogging");
    Transform* torso = c.body->transform()->Find("UpperTorso");
    Transform* leg = c.body->transform()->Find("LeftUpperLeg");
    // Both start on the failing side: if no frame comes near a contact or a full stride, 10 and 0
    // remain and the final checks fail.
    float atContact = 10.f, atStride = 0.f;
    for (int f = 0; f < 120; ++f) {
        world.Frames(1);
        float sy = torso->localScale().y;
        // Volume kept: the torso gets wider as it gets shorter.
        EXPECT_NEAR(sy * torso->localScale().x * torso->localScale().z, 1.f, 0.01f);
        if (std::fabs(Swing(leg)) < 6.f) atContact = std::min(atContact, sy);    // legs crossing
        if (std::fabs(Swing(leg)) > 35.f) atStride = std::max(atStride, sy);   // full stride
    }
    // The lowest sampled frame need not fall exactly on the contact, so 80% of the wobble is
    // enough: a wobble of 0.1 would ask for a height below 0.92.
    EXPECT_LT(atContact, 1.f - 0.8f * c.rig->wobble);
    EXPECT_GT(atStride, 1.f);
}

TEST_F(RigWorld, NeverWritesTheRootAndNamingTheRootAsAJointChangesNothing) {
    Character c = Make();
    Transform* root = c.body->transform();
    // A placement away from the defaults, so that a rig resetting its root would be noticed.
    root->SetLocalPosition({0.3f, 0.1f, -0.2f});
    root->SetLocalEulerAngles({0, 30, 0});
    root->SetLocalScale(Vector3(1.4f));
    c.rig->head = root;  // a content mistake: the rig must still leave its own object alone
    // Read after the setup above, whose setters are writes made by the test itself.
    uint64_t rootVersion = root->version(), blobVersion = c.blob->transform()->version();
    for (const char* s : {"Jogging", "Crawl", "Jump", "Hit", "Dance", "Fail"}) {
        c.anim->Play(s);
        world.Seconds(0.4);
    }
    EXPECT_EQ(root->version(), rootVersion);
    EXPECT_EQ(c.blob->transform()->version(), blobVersion);
    EXPECT_EQ(root->localScale(), Vector3(1.4f));
    // The limbs were posed all the while.
    EXPECT_GT(std::fabs(Swing(root->Find("LeftUpperLeg"))), 1.f);
}

TEST_F(RigWorld, PoseDependsOnlyOnStateAndStateTime) {
    // A: straight into Jogging. B: idles, crouches in a jump, then jogs. Same time in Jogging, same pose.
    Character a = Make("characters/jelly_body", -2.f);
    Character b = Make("characters/jelly_body", 2.f);
    a.anim->Play("Jogging");
    world.Seconds(0.1);
    b.anim->Play("Jump");
    world.Seconds(0.5);
    b.anim->Play("Jogging");
    // Jogging is played again on the first character, which is 0.6 s ahead by now, so that both
    // enter the state at the same moment.
    a.anim->Play("Jogging");
    world.Seconds(1.0);
    Snapshot again = Snap(a.body);
    EXPECT_LT(Difference(again, Snap(b.body)), 0.01f);
    // Re-entering a state restarts it: the pose matches a fresh entry at the same state time.
    EXPECT_LT(Difference(again, PoseOf("Jogging", 1.0f)), 0.01f);
}

TEST_F(RigWorld, CrossFadesIntoANewState) {
    Character c = Make();
    c.anim->Play("Dance");
    world.Seconds(0.5);
    Snapshot before = Snap(c.body);
    c.anim->Play("Jump");
    world.Frames(1);
    Snapshot first = Snap(c.body);
    // The same moment of Jump on a fresh character, which has no Dance pose to blend from.
    Snapshot settled = PoseOf("Jump", 1.f / 60.f);
    // One frame after the switch the body is still close to where it was, not in the new pose.
    EXPECT_LT(Difference(first, before), Difference(settled, before));
    // Rules out a switch that jumps straight to the new pose.
    EXPECT_GT(Difference(first, settled), 5.f);
}

TEST_F(RigWorld, FollowsAnAnimatorOnItsOwnObjectAndWarnsOnceWithoutOne) {
    GameObject* lone = world.Make("Lone");
    GameObject* arm = world.Make("Arm", lone->transform());
    auto* rig = lone->AddComponent<ProceduralRig>();
    // Only one joint is wired; the rig has to work with the others unset.
    rig->leftUpperLeg = arm->transform();
    world.Seconds(0.5);
    EXPECT_EQ(rig->currentMotion(), RigMotion::Idle);
    // The rig has run for about 30 frames without an animator, so a warning repeated per frame
    // would show here.
    int warnings = 0;
    for (auto& l : world.logs) warnings += l.find("no animator") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // Added after the warning: the rig must pick up an animator that appears later.
    auto* anim = lone->AddComponent<Animator>();
    anim->Play("Jogging");
    world.Seconds(0.3);
    EXPECT_EQ(rig->currentMotion(), RigMotion::Run);
    EXPECT_GT(std::fabs(Swing(arm->transform())), 5.f);
}

}  // namespace
