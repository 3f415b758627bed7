/*
 * Builds small scenes, steps them and checks where bodies come to rest, which contact callbacks
 * arrive and in what order, and what queries find. A frame of 0.02 s gives one fixed step, so 50
 * steps are one second of simulation. Recorder components on different objects write to one log in
 * the fixture, and tests count or locate lines such as "zone TriggerEnter ball" in it. A collider
 * without a Rigidbody is static; adding one makes it dynamic, or kinematic when the flag is set.
 * Resting positions are compared with a tolerance, because the solver leaves small gaps and
 * overlaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/tween/tween.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {

// Writes every contact callback to a log shared by all objects, so order across objects shows.
struct Recorder : Component {
    // Null until the fixture's Record sets it; without a log, the callbacks write no lines.
    std::vector<std::string>* log = nullptr;
    // Enter and exit collisions in order of arrival. Stays are left out, so the front is the first
    // enter and the back is the exit once the objects have parted.
    std::vector<Collision> collisions;
    void Note(const char* what, const GameObject* other) {
        // The line reads own name, event, other name. The names are copied at once, so the log
        // stays readable after either object is destroyed.
        if (log) log->push_back(gameObject()->name + " " + what + " " + other->name);
    }
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o.gameObject()); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o.gameObject()); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o.gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.gameObject);
        // The copy still holds plain pointers to the other object and its components, so it can be
        // followed only while those exist.
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.gameObject); }
    void OnCollisionExit(const Collision& c) override {
        Note("CollisionExit", c.gameObject);
        collisions.push_back(c);
    }
};

class Physic : public ::testing::Test {
protected:
    test::TestWorld w;
    std::vector<std::string> log;

    // One fixed step per frame.
    void Steps(int n) { w.Frames(n, 0.02); }

    // The position is the centre of the box and the size its full edge lengths. The box is static
    // until the caller adds a Rigidbody.
    GameObject* Box(std::string name, Vector3 pos, Vector3 size, bool trigger = false) {
        auto* go = w.Make(std::move(name));
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return go;
    }
    // One unit high with its centre at -0.5, so the top face lies exactly at y 0. A ball of radius
    // 0.5 resting on it therefore has its centre at 0.5, the number many tests below expect.
    GameObject* Ground() { return Box("ground", {0, -0.5f, 0}, {20, 1, 20}); }
    // A dynamic sphere that falls unless the caller changes its body.
    GameObject* Ball(std::string name, Vector3 pos, float radius = 0.5f, float mass = 1.f) {
        auto* go = w.Make(std::move(name));
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    // Where the recorder stands among an object's components matters to some tests: one that is
    // added after another callback component shows what is left to report once that component has
    // run.
    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Compares whole lines, so "pad1 TriggerEnter ball1" does not count lines about ball10.
    int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
    // Index of the first line equal to `line`, or -1.
    int First(const std::string& line) const {
        auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? -1 : int(it - log.begin());
    }
    int Last(const std::string& line) const {
        auto it = std::find(log.rbegin(), log.rend(), line);
        // Turns the distance from the end into an index from the front: in a log of 5 lines, a
        // match one step before the last gives 5 - 1 - 1 = 3.
        return it == log.rend() ? -1 : int(log.size() - 1 - (it - log.rbegin()));
    }
};

// ---- simulation ----

TEST_F(Physic, AFallingBodyLandsOnAStaticBoxAndComesToRest) {
    Ground();
    auto* ball = Ball("ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    // After 0.2 s of free fall the speed is about 9.81 * 0.2 = 1.96 and the drop about 0.2, so
    // both limits leave some room.
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, 5.f - 0.1f) << "the transform follows the simulation";
    EXPECT_LT(rb->velocity().y, -1.5f);
    // Falling the 4.5 units down to rest height takes about 0.96 s. The 150 steps in total are 3
    // s, which leaves time to settle.
    Steps(140);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 0.05f);
    EXPECT_NEAR(rb->position().y, ball->transform()->position().y, 1e-5f);
}

TEST_F(Physic, ColliderSizesFollowTheTransformScale) {
    Ground();
    auto* ball = Ball("ball", {0, 5, 0});
    ball->transform()->SetLocalScale({2, 2, 2});  // radius 0.5 -> 1
    auto* box = Box("crate", {3, 5, 0}, {1, 1, 1});
    box->transform()->SetLocalScale({1, 3, 1});  // 3 tall
    box->AddComponent<Rigidbody>();
    // Capsules stand on their axis or lie on their side; height counts the caps.
    auto* standing = w.Make("standing");
    standing->transform()->SetPosition({-3, 3, 0});
    auto* cs = standing->AddComponent<CapsuleCollider>();
    cs->SetHeight(3.f);
    // A capsule balanced on its end could tip over, and its height would then say nothing about
    // its size.
    standing->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    auto* lying = w.Make("lying");
    lying->transform()->SetPosition({-6, 3, 0});
    lying->transform()->SetLocalScale({1, 2, 1});  // a radius across y grows with it
    auto* cl = lying->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. The y scale of 2 then doubles the radius from 0.25 to
    // 0.5, while the length along x stays at 2.
    cl->SetDirection(0);
    cl->SetRadius(0.25f);
    lying->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    Steps(150);
    // Each body rests at half its scaled height: the ball at its radius 1, the crate at 3 / 2, the
    // standing capsule at 3 / 2 with its caps included, and the lying one at its scaled radius
    // 0.5.
    EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.04f);
    EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.04f);
    EXPECT_NEAR(standing->transform()->position().y, 1.5f, 0.04f);
    EXPECT_NEAR(lying->transform()->position().y, 0.5f, 0.04f);
    EXPECT_NEAR(cs->bounds().size().y, 3.f, 1e-3f);
    EXPECT_NEAR(cl->bounds().size().x, 2.f, 1e-3f);
    Bounds b = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().y, 3.f, 1e-3f);
}

TEST_F(Physic, KinematicCanBeSwitchedOnAndOffWhileRunning) {
    Ground();
    auto* ball = Ball("ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(10);
    // Switched on in the middle of the fall, so the body still has downward speed that must not
    // carry it further.
    rb->isKinematic = true;
    // One step lets the switch take effect before the height to be held is read.
    Steps(1);
    float held = ball->transform()->position().y;
    Steps(25);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, held) << "a kinematic body ignores gravity";
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 1e-4f);
    // Game code places it; it stays where it is put.
    ball->transform()->SetPosition({2, 3, 0});
    Steps(10);
    EXPECT_NEAR(glm::distance(rb->position(), Vector3(2, 3, 0)), 0.f, 1e-4f);
    rb->isKinematic = false;
    // The fall starts from the height at which game code left the body, so 0.2 s are enough to
    // drop by more than 0.1.
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, 3.f - 0.1f) << "dynamic again: it falls";
}

TEST_F(Physic, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one 0.02 s step of (10, 0, 0) on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        // A new world for each mode, so no velocity or position carries over from the case before.
        test::TestWorld world;
        auto* go = world.Make("body");
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2.f;
        rb->useGravity = false;
        // One step passes before the force is added, so the force meets a body that is already in
        // the simulation.
        world.Frames(1, 0.02);
        // Force and Impulse divide by the mass of 2, while Force and Acceleration are multiplied
        // by the step of 0.02 s. The velocities become 0.1 for Force, 0.2 for Acceleration, 5 for
        // Impulse and 10 for VelocityChange.
        rb->AddForce({10, 0, 0}, c.mode);
        world.Frames(1, 0.02);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "mode " << int(c.mode);
        world.Frames(1, 0.02);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "applied once only, mode " << int(c.mode);
        // Two steps have passed since the force was added, 0.04 s at constant speed. For Impulse
        // that is 5 * 0.04 = 0.2.
        EXPECT_NEAR(go->transform()->position().x, c.expected * 0.04f, 1e-4f) << "mode " << int(c.mode);
    }
}

TEST_F(Physic, DragSlowsAndKinematicBodiesIgnoreForces) {
    auto* a = w.Make("a");
    a->AddComponent<SphereCollider>();
    auto* ra = a->AddComponent<Rigidbody>();
    ra->useGravity = false;
    ra->drag = 5.f;
    ra->SetVelocity({1, 0, 0});
    Steps(1);
    // Drag divides the velocity: 1 / (1 + 5 * 0.02) = 0.909. Multiplying by 1 - 5 * 0.02 would
    // give 0.9, which the tolerance of 0.001 tells apart.
    EXPECT_NEAR(ra->velocity().x, 1.f / (1.f + 5.f * 0.02f), 1e-3f);

    auto* k = w.Make("k");
    k->transform()->SetPosition({5, 0, 0});
    k->AddComponent<SphereCollider>();
    auto* rk = k->AddComponent<Rigidbody>();
    rk->isKinematic = true;
    // If this counted, the body would rise 100 * 0.1 = 10 units in the five steps.
    rk->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_NEAR(glm::distance(k->transform()->position(), Vector3(5, 0, 0)), 0.f, 1e-5f);
}

TEST_F(Physic, ConstraintsFreezeTheirAxes) {
    Ground();
    auto* go = Ball("ball", {0, 3, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({1, 0, 0});
    // A strong twist, so an unchanged rotation shows that the freeze held and not that nothing was
    // turning the ball.
    rb->AddTorque({0, 0, 50}, ForceMode::Impulse);
    // 25 steps are 0.5 s, which at speed 1 along the free x axis gives 0.5 units.
    Steps(25);
    EXPECT_NEAR(go->transform()->position().y, 3.f, 1e-4f) << "gravity does not move a frozen axis";
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f) << "free axes still move";
    EXPECT_LT(math::Angle(go->transform()->rotation(), math::Identity()), 0.01f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.f, 1e-5f);

    // Lifting the constraint lets it fall; freezing X alone keeps x while it falls.
    rb->constraints = RigidbodyConstraints::FreezePositionX;
    // Without the freeze, this speed would carry the ball 3 * 0.2 = 0.6 units along x in the ten
    // steps.
    rb->SetVelocity({3, 0, 0});
    Steps(10);
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_LT(go->transform()->position().y, 3.f - 0.1f);
}

TEST_F(Physic, MovePositionCarriesAKinematicBodyAndPushesDynamicOnes) {
    Ground();
    auto* pusher = Box("pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* rp = pusher->AddComponent<Rigidbody>();
    rp->isKinematic = true;
    auto* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    // Lets the crate settle while a gap of 2 units still lies between its left face and the
    // pusher.
    Steps(5);
    for (int i = 0; i < 100; ++i) {
        // The target is taken from the current position, so each step moves 0.05. Over 100 steps
        // that makes 5 units, from -3 to 2.
        rp->MovePosition(rp->position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.f, 1e-3f) << "the transform follows MovePosition";
    // Both boxes are one unit wide, so a pusher at x 2 leaves the crate's centre no nearer than
    // about 3. The limit of 2.5 allows for some overlap.
    EXPECT_GT(crate->transform()->position().x, 2.5f) << "the crate was pushed ahead";
}

TEST_F(Physic, TransformsWrittenByGameCodeMoveBodiesBeforeTheNextStep) {
    auto* ground = Ground();
    auto* ball = Ball("ball", {0, 0.5f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(100);
    // A dynamic body teleported by game code continues from there.
    ball->transform()->SetPosition({4, 6, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 4.f, 1e-4f);
    // One step of gravity lowers the ball by about 9.81 * 0.02 * 0.02 = 0.004, which is within the
    // tolerance.
    EXPECT_NEAR(rb->position().y, 6.f, 0.01f);
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    Steps(100);
    // A precondition of the next part: if the ball were awake, taking the ground away would not
    // show that a sleeping body is woken.
    ASSERT_TRUE(rb->IsSleeping());
    // A static collider moved away takes the support with it, even from a sleeping body.
    ground->transform()->SetPosition({100, -0.5f, 0});
    // In 0.4 s of free fall the ball drops nearly 0.8, from 0.5 to below the old surface.
    Steps(20);
    EXPECT_LT(ball->transform()->position().y, 0.f);
    // Queries see a move at once, without waiting for a step.
    ground->transform()->SetPosition({0, -10.5f, 0});
    RaycastHit hit;
    // The ground's centre is at -10.5, so its top is at -10, 60 units below the start of the ray
    // and within its reach of 100.
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, 100.f, &hit, Physics::AllLayers, false));
    EXPECT_NEAR(hit.point.y, -10.f, 1e-3f);
}

// A step syncs only the colliders that changed since the last one. Every way a settled static
// platform can change must still reach the world: a ball dropped over its new place lands there, and
// one over the old place falls past.
TEST(PhysicsSync, AStaticColliderChangedAfterTheSceneSettledCollidesAtItsNewPlace) {
    const Vector3 oldPlace(0, 0, 0), newPlace(6, 0, 0);
    struct Case {
        const char* name;
        bool startsActive;
        // Changes the platform after it has settled. It also receives the parent and the world, so
        // that a case can move the parent or run frames of its own.
        std::function<void(GameObject* platform, GameObject* holder, test::TestWorld& w)> change;
        Vector3 top;  // where the ball must come to rest: the platform's new top (y is the top)
    };
    const Case cases[] = {
        {"moved by its parent", true, [&](GameObject*, GameObject* holder, test::TestWorld&) {
             holder->transform()->SetPosition(newPlace);
         }, {6, 0.5f, 0}},
        {"moved by a tween", true, [&](GameObject* platform, GameObject*, test::TestWorld& w) {
             Tweens::MoveLocal(platform->transform(), newPlace, 0.2f);
             // 20 frames are 0.4 s, twice the length of the tween, so the platform has arrived
             // before the balls are dropped.
             w.Frames(20, 0.02);
         }, {6, 0.5f, 0}},
        {"re-parented under a moved object", true, [&](GameObject* platform, GameObject*, test::TestWorld& w) {
             auto* other = w.Make("other");
             other->transform()->SetPosition(newPlace);
             // The false keeps the local position, which is zero, so the platform jumps to the
             // place of its new parent.
             platform->transform()->SetParent(other->transform(), false);
         }, {6, 0.5f, 0}},
        {"moved while inactive, then activated", false, [&](GameObject* platform, GameObject*, test::TestWorld&) {
             platform->transform()->SetLocalPosition(newPlace);
             platform->SetActive(true);
         }, {6, 0.5f, 0}},
        {"deactivated, moved, activated again", true, [&](GameObject* platform, GameObject*, test::TestWorld& w) {
             platform->SetActive(false);
             // The frames in between let the world drop the collider, so the activation has to add
             // it again at the new position.
             w.Frames(2, 0.02);
             platform->transform()->SetLocalPosition(newPlace);
             platform->SetActive(true);
         }, {6, 0.5f, 0}},
        {"its centre changed", true, [&](GameObject* platform, GameObject*, test::TestWorld&) {
             // The transform stays where it is and the shape alone shifts, so watching transforms
             // would miss this change.
             platform->GetComponent<BoxCollider>()->SetCenter(newPlace);
         }, {6, 0.5f, 0}},
        {"grown to reach the new place", true, [&](GameObject* platform, GameObject*, test::TestWorld&) {
             // 14 wide around x 0 reaches from -7 to 7 and so covers x 6. A height of 3 puts the
             // top at 1.5.
             platform->GetComponent<BoxCollider>()->SetSize({14, 3, 1});
         }, {6, 1.5f, 0}},
        {"scaled by its parent", true, [&](GameObject*, GameObject* holder, test::TestWorld&) {
             // The parent's scale turns the 2 x 1 platform into one 14 x 3, the same extent as in
             // the case before.
             holder->transform()->SetLocalScale({7, 3, 1});
         }, {6, 1.5f, 0}},
        {"a trigger made solid", true, [&](GameObject* platform, GameObject*, test::TestWorld&) {
             platform->GetComponent<BoxCollider>()->SetTrigger(false);
         }, {0, 0.5f, 0}},
        {"moved by its parent after a second collider on it left", true,
         [&](GameObject* platform, GameObject* holder, test::TestWorld& w) {
             auto* second = platform->AddComponent<SphereCollider>();
             second->SetTrigger(true);
             w.Frames(2, 0.02);
             // Once the second collider has left, the first one on the same object must still
             // follow the parent.
             second->SetEnabled(false);
             w.Frames(2, 0.02);
             holder->transform()->SetPosition(newPlace);
         }, {6, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        // A platform 2 x 1 x 1 whose top is at y 0.5, on a holder, among many colliders that never move.
        for (int i = 0; i < 200; ++i) {
            auto* still = w.Make("still");
            // A grid of 20 columns and 10 rows, 3 units apart, from x -50 down to -107, well away
            // from both places of the platform.
            still->transform()->SetPosition({-50.f - float(i % 20) * 3.f, 0, float(i / 20) * 3.f});
            still->AddComponent<BoxCollider>();
        }
        auto* holder = w.Make("holder");
        auto* platform = w.Make("platform", holder->transform());
        auto* box = platform->AddComponent<BoxCollider>();
        box->SetSize({2, 1, 1});
        // Picks the one case that starts as a trigger by comparing its name, so renaming that case
        // means changing this text too.
        box->SetTrigger(std::string_view(c.name) == "a trigger made solid");
        if (!c.startsActive) platform->SetActive(false);
        w.Frames(10, 0.02);  // settled: nothing is pending for the platform any more
        c.change(platform, holder, w);
        auto ball = [&](const char* name, Vector3 at) {
            auto* go = w.Make(name);
            // Starts the ball 3 units above the surface on which it should land. With a radius of
            // 0.25 it comes to rest with its centre 0.25 above that surface.
            go->transform()->SetPosition(at + Vector3(0, 3, 0));
            go->AddComponent<SphereCollider>()->SetRadius(0.25f);
            go->AddComponent<Rigidbody>();
            return go;
        };
        const Vector3 newTop = c.top;
        auto* onNew = ball("onNew", newTop);
        // x -0.8 lies within the old platform, which spans -1 to 1.
        auto* onOld = ball("onOld", {-0.8f, 0.5f, 0});
        // True where the platform has really left its old place. The case that stays at x 0 fails
        // the distance test, and the two enlarged platforms with their top at 1.5 still cover the
        // old place, so the height test rules them out.
        bool movedAway = glm::distance(Vector3(newTop.x, 0, 0), oldPlace) > 1.f && c.top.y < 1.f;
        w.Frames(100, 0.02);
        EXPECT_NEAR(onNew->transform()->position().y, newTop.y + 0.25f, 0.05f) << "rests on the platform";
        EXPECT_NEAR(onNew->transform()->position().x, newTop.x, 0.05f);
        if (movedAway) {
            // There is no ground in this world. 2 s of free fall are more than 19 units, so a ball
            // that met nothing is far below -5.
            EXPECT_LT(onOld->transform()->position().y, -5.f) << "nothing is left at the old place";
        }
    }
}

TEST_F(Physic, TimeScaleZeroStopsTheSimulation) {
    auto* ball = Ball("ball", {0, 5, 0});
    Steps(5);
    auto* world = PhysicsWorld::Find(w.engine);
    ASSERT_NE(world, nullptr);
    // Comparing the step counter shows that no step ran at all, which an unchanged height alone
    // would not prove.
    uint64_t steps = world->stats().steps;
    float y = ball->transform()->position().y;
    Time::timeScale = 0.f;
    Steps(30);
    EXPECT_EQ(world->stats().steps, steps);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, y);
    // The scale is global, so it is set back here, and the body must then go on falling from where
    // it stopped.
    Time::timeScale = 1.f;
    Steps(5);
    EXPECT_LT(ball->transform()->position().y, y);
}

TEST_F(Physic, TheSameInputsGiveTheSameResults) {
    // Builds the same scene in a world of its own each time and returns 7 numbers for each of the
    // 12 boxes: position and rotation.
    auto run = [] {
        test::TestWorld world;
        auto* g = world.Make("g");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Transform*> ts;
        for (int i = 0; i < 12; ++i) {
            auto* b = world.Make("b");
            // Slightly shifted and tilted boxes above one another give many contacts as they fall,
            // where a difference in processing order would soon show in the results.
            b->transform()->SetPosition({0.3f * float(i % 3), 1.f + 1.1f * float(i), 0.2f * float(i % 2)});
            b->transform()->SetEulerAngles({float(i) * 7.f, float(i) * 13.f, 0});
            b->AddComponent<BoxCollider>();
            b->AddComponent<Rigidbody>();
            ts.push_back(b->transform());
        }
        world.Frames(200, 0.02);
        std::vector<float> out;
        for (auto* t : ts) {
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> first = run();
    // Compared exactly, without a tolerance: the two runs must agree in each float.
    EXPECT_EQ(first, run());
}

// ---- triggers ----

TEST_F(Physic, StaticTriggerSeesAKinematicBodyEnterStayAndLeave) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* mover = Box("mover", {-4, 0, 0}, {1, 1, 1});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    Record(zone);
    Record(mover);
    // The mover is still outside the zone, so these steps must not log anything.
    Steps(2);
    EXPECT_TRUE(log.empty());
    // Walk it through the zone, 0.25 units a step, the way game code moves things.
    for (int i = 0; i < 32; ++i) {
        // 32 steps of 0.25 take the mover from x -4 to 4. With half widths of 1 and 0.5, the two
        // overlap while x lies between -1.5 and 1.5.
        mover->transform()->SetPosition({-4.f + 0.25f * float(i + 1), 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Count("zone TriggerEnter mover"), 1);
    EXPECT_EQ(Count("mover TriggerEnter zone"), 1);
    EXPECT_EQ(Count("zone TriggerExit mover"), 1);
    EXPECT_EQ(Count("mover TriggerExit zone"), 1);
    int stays = Count("zone TriggerStay mover");
    // About ten positions lie inside the zone. The limit of 6 leaves room for how the edges are
    // counted.
    EXPECT_GE(stays, 6);
    EXPECT_EQ(Count("mover TriggerStay zone"), stays);
    // Enter before every stay, exit after every stay.
    EXPECT_LT(First("zone TriggerEnter mover"), First("zone TriggerStay mover"));
    EXPECT_GT(First("zone TriggerExit mover"), Last("zone TriggerStay mover"));
    size_t n = log.size();
    Steps(5);
    EXPECT_EQ(log.size(), n) << "nothing after the exit";
}

TEST_F(Physic, TriggerOnAMovingBodySeesAStaticSolidAndADynamicBodyFallsIntoAStaticTrigger) {
    // The reverse: the trigger moves (on a kinematic body), the solid collider is static.
    auto* wall = Box("wall", {0, 0, 0}, {1, 4, 4});
    auto* sensor = Box("sensor", {-3, 0, 0}, {1, 1, 1}, true);
    sensor->AddComponent<Rigidbody>()->isKinematic = true;
    Record(wall);
    Record(sensor);
    for (int i = 0; i < 24; ++i) {
        // Carries the sensor from x -3 to 3, right through the wall. A kinematic body is not held
        // back by a static one.
        sensor->transform()->SetPosition({-3.f + 0.25f * float(i + 1), 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Count("wall TriggerEnter sensor"), 1);
    EXPECT_EQ(Count("sensor TriggerEnter wall"), 1);
    EXPECT_EQ(Count("sensor TriggerExit wall"), 1);
    EXPECT_GT(Count("sensor TriggerStay wall"), 0);
    EXPECT_EQ(Count("sensor CollisionEnter wall"), 0) << "a trigger never makes a solid contact";

    log.clear();
    auto* pit = Box("pit", {10, 0, 0}, {2, 1, 2}, true);
    Record(pit);
    auto* ball = Ball("ball", {10, 3, 0});
    // 1.2 s of free fall are about 7 units, which takes the ball from y 3 through the pit and well
    // below it.
    Steps(60);
    EXPECT_EQ(Count("pit TriggerEnter ball"), 1);
    EXPECT_EQ(Count("pit TriggerExit ball"), 1) << "it fell through: triggers do not hold bodies";
    EXPECT_LT(ball->transform()->position().y, -1.f);
}

TEST_F(Physic, StaticCollidersNeverTouchEachOtherAndKinematicBodiesDoNotCollideWithStatics) {
    // All four boxes overlap near the origin: a static trigger, a static solid and two kinematic
    // bodies. The pair of trigger and kinematic body is the one that has to report, which shows
    // that the rest are silent by rule and not because nothing overlaps.
    auto* a = Box("a", {0, 0, 0}, {2, 2, 2}, true);
    auto* b = Box("b", {0.5f, 0, 0}, {2, 2, 2});
    Record(a);
    Record(b);
    auto* k = Box("k", {0, 0, 0}, {1, 1, 1});
    k->AddComponent<Rigidbody>()->isKinematic = true;
    auto* k2 = Box("k2", {0.2f, 0, 0}, {1, 1, 1});
    k2->AddComponent<Rigidbody>()->isKinematic = true;
    Record(k);
    Steps(5);
    EXPECT_EQ(Count("a TriggerEnter b"), 0);
    EXPECT_EQ(Count("b TriggerEnter a"), 0);
    EXPECT_EQ(Count("k CollisionEnter b"), 0);
    EXPECT_EQ(Count("k CollisionEnter k2"), 0);
    EXPECT_EQ(Count("a TriggerEnter k"), 1) << "the static trigger still sees the kinematic body";
}

TEST_F(Physic, TagsAreReadOnTheOtherCollidersObject) {
    struct PickupZone : Component {
        std::vector<std::string> seen;
        void OnTriggerEnter(Collider& other) override {
            // One tag is read through the collider and the other through its object; both ways
            // must reach the object that entered.
            if (other.CompareTag("Player")) seen.push_back("player:" + other.gameObject()->name);
            if (other.gameObject()->CompareTag("Enemy")) seen.push_back("enemy:" + other.gameObject()->name);
        }
    };
    struct Lander : Component {
        std::string groundTag;
        void OnCollisionEnter(const Collision& c) override { groundTag = c.gameObject->tag; }
    };
    auto* ground = Ground();
    ground->tag = "Ground";
    // Spans y 0 to 2, so both balls start above it and enter while falling.
    auto* zone = Box("zone", {0, 1, 0}, {6, 2, 6}, true);
    auto* zc = zone->AddComponent<PickupZone>();
    auto* player = Ball("blob", {0, 3, 0});
    player->tag = "Player";
    auto* lander = player->AddComponent<Lander>();
    auto* enemy = Ball("crab", {2, 3, 0});
    enemy->tag = "Enemy";
    Steps(60);
    EXPECT_EQ(lander->groundTag, "Ground");
    // Exactly two: each ball is seen once, and the static ground below adds nothing.
    ASSERT_EQ(zc->seen.size(), 2u);
    EXPECT_NE(std::find(zc->seen.begin(), zc->seen.end(), "player:blob"), zc->seen.end());
    EXPECT_NE(std::find(zc->seen.begin(), zc->seen.end(), "enemy:crab"), zc->seen.end());
}

TEST_F(Physic, DestroyingObjectsFromOnTriggerEnterIsSafe) {
    // The zone eats what enters: at once for the first kind, at the end of the frame for the second.
    struct Eater : Component {
        bool immediate = true;
        void OnTriggerEnter(Collider& other) override {
            if (immediate)
                DestroyImmediate(other.gameObject());
            else
                Destroy(other.gameObject());
        }
    };
    for (bool immediate : {true, false}) {
        log.clear();
        // The second round is built 20 units away, because the zone of the first round is still in
        // the world.
        auto* zone = Box(immediate ? "zoneA" : "zoneB", {immediate ? 0.f : 20.f, 0, 0}, {4, 2, 4}, true);
        zone->AddComponent<Eater>()->immediate = immediate;
        Record(zone);  // after the eater: sees the enter only if the other side still exists
        std::vector<Ref<GameObject>> food;
        for (int i = 0; i < 3; ++i) {
            // Three balls at the same height reach the zone in the same step, so callbacks about
            // one ball are still waiting while another is being destroyed.
            auto* b = Ball("food" + std::to_string(i), {(immediate ? 0.f : 20.f) + float(i) - 1.f, 2.2f, 0});
            Record(b);
            food.emplace_back(b);
        }
        Steps(40);
        for (auto& f : food) EXPECT_FALSE(f) << "eaten";
        std::string z = zone->name;
        for (int i = 0; i < 3; ++i) {
            std::string f = "food" + std::to_string(i);
            // The destroyed balls were inside the zone, so their removal ends live pairs and must
            // do so without a call.
            EXPECT_EQ(Count(z + " TriggerExit " + f), 0) << "no exit for a destroyed collider";
            EXPECT_EQ(Count(z + " TriggerStay " + f), 0);
            // Destroyed at once: later calls about it are skipped. Destroyed at the end of the frame:
            // the rest of this step's calls still happen.
            EXPECT_EQ(Count(z + " TriggerEnter " + f), immediate ? 0 : 1);
            EXPECT_EQ(Count(f + " TriggerEnter " + z), immediate ? 0 : 1);
        }
    }
}

TEST_F(Physic, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    struct Thrower : Component {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    // Added before the recorder, so an exception that got out of the callback loop would keep the
    // recorder from hearing the enter.
    zone->AddComponent<Thrower>();
    Record(zone);
    auto* mover = Box("mover", {0, 0, 0}, {1, 1, 1});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    Record(mover);
    // The first step gives the enter and the second a stay, which shows that the pair goes on
    // working after the exception.
    Steps(2);
    EXPECT_TRUE(w.Logged("OnTriggerEnter on 'zone': boom"));
    EXPECT_EQ(Count("zone TriggerEnter mover"), 1);
    EXPECT_EQ(Count("mover TriggerEnter zone"), 1);
    EXPECT_EQ(Count("zone TriggerStay mover"), 1);
}

TEST_F(Physic, ASleepingBodyIsFoundByATriggerEnabledOrMovedOntoItBetweenSteps) {
    Ground();
    auto* ball = Ball("ball", {0, 0.5f, 0});
    // Four seconds of rest, long enough for the body to fall asleep. The assertion makes sure of
    // it, since an awake body would not test the same thing.
    Steps(200);
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    auto* zone = Box("zone", {10, 0.5f, 0}, {2, 2, 2}, true);
    Record(zone);
    Steps(2);
    EXPECT_TRUE(log.empty());
    // Moves the zone onto the ball while the ball itself does nothing, so the new pair has to come
    // from the trigger's side.
    zone->transform()->SetPosition({0, 0.5f, 0});
    Physics::Raycast({0, 10, 0}, {0, -1, 0});  // a query syncs the move before the step does
    Steps(1);
    EXPECT_EQ(Count("zone TriggerEnter ball"), 1);
    // Resting on both sides: the pair holds, without a stay every step.
    Steps(5);
    EXPECT_EQ(Count("zone TriggerExit ball"), 0);
    EXPECT_EQ(Count("zone TriggerStay ball"), 0);
    ball->GetComponent<Rigidbody>()->WakeUp();
    // An awake body gets a stay in each step, so one step after the wake-up gives exactly one.
    Steps(1);
    EXPECT_EQ(Count("zone TriggerStay ball"), 1);
}

TEST_F(Physic, DisablingAColliderOrDeactivatingItsObjectRaisesExitAndStopsContacts) {
    auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* mover = Box("mover", {0, 0, 0}, {1, 1, 1});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    Record(zone);
    Record(mover);
    // Gives one enter and then stays. Both boxes are centred on the origin, so the mover is inside
    // from the first step.
    Steps(3);
    EXPECT_EQ(Count("zone TriggerEnter mover"), 1);
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Count("zone TriggerExit mover"), 1);
    EXPECT_EQ(Count("mover TriggerExit zone"), 1) << "the disabled collider's object still hears it";
    // Read after the exit, as the mark for the two later checks that no further stay arrives.
    int stays = Count("zone TriggerStay mover");
    Steps(5);
    EXPECT_EQ(Count("zone TriggerStay mover"), stays);
    mover->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Count("zone TriggerEnter mover"), 2) << "enabled again: a new enter";
    // A deactivated object: the zone hears the exit, the inactive object hears nothing.
    mover->SetActive(false);
    Steps(1);
    EXPECT_EQ(Count("zone TriggerExit mover"), 2);
    EXPECT_EQ(Count("mover TriggerExit zone"), 1);
    Steps(3);
    EXPECT_EQ(Count("zone TriggerStay mover"), stays);
}

TEST_F(Physic, IgnoredLayersDoNotTouch) {
    auto* ground = Ground();
    ground->layer = 9;
    auto* ghost = Ball("ghost", {0, 2, 0});
    ghost->layer = 8;
    auto* ball = Ball("ball", {3, 2, 0});
    Record(ground);
    Physics::IgnoreLayerCollision(8, 9, true);
    // Set as 8 and 9 but asked as 9 and 8: the rule holds in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    // The ball on another layer lands on the same ground, so the ignored pair of layers is what
    // lets this one through.
    EXPECT_LT(ghost->transform()->position().y, -2.f) << "fell through the ground";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(Count("ground CollisionEnter ghost"), 0);
    EXPECT_EQ(Count("ground CollisionEnter ball"), 1);
    // A layer outside the range is reported in the log.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(w.Logged("layers are 0 to 31"));
}

// ---- solid contacts ----

TEST_F(Physic, SolidContactsRaiseEnterStayExitOnBothObjectsWithContactPoints) {
    auto* ground = Ground();
    auto* ball = Ball("ball", {0, 2, 0});
    auto* rg = Record(ground);
    auto* rball = Record(ball);
    Steps(60);
    EXPECT_EQ(Count("ground CollisionEnter ball"), 1);
    EXPECT_EQ(Count("ball CollisionEnter ground"), 1);
    // The ball needs about 28 of the 60 steps to fall 1.5 units. Some 30 remain for stays, so more
    // than 10 is a cautious limit.
    EXPECT_GT(Count("ball CollisionStay ground"), 10);
    EXPECT_EQ(Count("ground CollisionStay ball"), Count("ball CollisionStay ground"));

    ASSERT_FALSE(rball->collisions.empty());
    const Collision& onBall = rball->collisions.front();
    // A collision describes the other side: what the ball receives names the ground, its collider
    // and its transform.
    EXPECT_EQ(onBall.gameObject, ground);
    EXPECT_EQ(onBall.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(onBall.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(onBall.transform, ground->transform());
    ASSERT_FALSE(onBall.contacts.empty());
    for (const ContactPoint& cp : onBall.contacts) {
        EXPECT_NEAR(cp.point.y, 0.f, 0.05f);
        EXPECT_NEAR(cp.normal.y, 1.f, 0.01f) << "points away from the ground, towards the ball";
        EXPECT_LT(cp.separation, 0.03f);
    }
    // After falling 1.5 units the ball moves at about 5.4, so this is the speed before the impact
    // and not the one after it.
    EXPECT_LT(onBall.relativeVelocity.y, -3.f) << "the ball came down fast";

    ASSERT_FALSE(rg->collisions.empty());
    const Collision& onGround = rg->collisions.front();
    EXPECT_EQ(onGround.gameObject, ball);
    EXPECT_EQ(onGround.rigidbody, ball->GetComponent<Rigidbody>());
    ASSERT_FALSE(onGround.contacts.empty());
    // The ground sees the same contact from the other side, so the normal and the relative
    // velocity both change sign.
    EXPECT_NEAR(onGround.contacts[0].normal.y, -1.f, 0.01f);
    EXPECT_GT(onGround.relativeVelocity.y, 3.f);

    // Lifted away by game code: exit on both, without contact points.
    ball->transform()->SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_EQ(Count("ball CollisionExit ground"), 1);
    EXPECT_EQ(Count("ground CollisionExit ball"), 1);
    // An exit comes when nothing touches any more, so it has no points to give, and code that
    // reads the first contact must check for that.
    EXPECT_TRUE(rball->collisions.back().contacts.empty());
}

TEST_F(Physic, ChildCollidersBelongToTheParentBodyAndReportToBothObjects) {
    Ground();
    auto* body = w.Make("cart");
    body->transform()->SetPosition({0, 3, 0});
    // The body's own object has no collider. Its shapes come from the two children, one below it
    // and one at its centre.
    body->AddComponent<Rigidbody>();
    auto* wheel = w.Make("wheel", body->transform());
    wheel->transform()->SetLocalPosition({0, -1, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* top = w.Make("top", body->transform());
    top->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
    Record(body);
    Record(wheel);
    Steps(100);
    // The wheel carries the cart: its bottom sits on the ground, one unit under the cart.
    EXPECT_NEAR(body->transform()->position().y, 1.5f, 0.05f);
    EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.05f);
    // A collider without a body on its own object belongs to the one on its parent.
    EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(Count("wheel CollisionEnter ground"), 1);
    // The same contact is told to the collider's object and to the object that holds the body,
    // once to each.
    EXPECT_EQ(Count("cart CollisionEnter ground"), 1);
}

// ---- queries ----

TEST_F(Physic, RaycastAndOverlapSphereFindColliders) {
    auto* ground = Ground();
    auto* zone = Box("zone", {0, 2, 0}, {2, 1, 2}, true);
    auto* ball = Ball("ball", {5, 1, 0});
    // Keeps the ball in place at y 1, so the rays and spheres below can use exact numbers.
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    ball->layer = 3;
    Steps(1);
    RaycastHit hit;
    // The zone spans y 1.5 to 2.5, so a ray from above meets it before the ground.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.f, &hit));
    EXPECT_EQ(hit.collider, zone->GetComponent<Collider>()) << "triggers are hit unless asked not to";
    // The direction has length 2, yet the distance below must still be 10: it is measured in world
    // units and not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 0}, 100.f, &hit, Physics::AllLayers, false));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 10.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    // A ray of length 5 from y 10 ends at y 5, well above the ground.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.f, &hit, Physics::AllLayers, false)) << "too short";
    // Layer masks.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 100.f, &hit));
    EXPECT_EQ(hit.collider, ball->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // The mask holds each layer except 3, so the ray passes the ball and goes on to the ground.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 100.f, &hit, ~(1u << 3)));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, 100.f, &hit)) << "no direction, no hit";

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name);
        // Sorted so that the comparison does not depend on the order in which the query returns
        // its finds.
        std::sort(out.begin(), out.end());
        return out;
    };
    // This sphere spans y 0.7 to 1.7: it reaches the zone, which starts at 1.5, but not the ground
    // at 0. The next one, from -0.2 to 1.8, reaches both.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1.2f, 0}, 0.5f)), (std::vector<std::string>{"zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.8f, 0}, 1.f)), (std::vector<std::string>{"ground", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.8f, 0}, 1.f, Physics::AllLayers, false)),
              (std::vector<std::string>{"ground"}));
    EXPECT_EQ(names(Physics::OverlapSphere({5, 1, 0}, 0.1f)), (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1.f).empty());
}

TEST_F(Physic, BadSettingsAreReportedAndTheSimulationGoesOn) {
    Ground();
    // The last argument gives the ball a mass of 0, which the engine must report and replace.
    auto* ball = Ball("ball", {0, 2, 0}, 0.5f, 0.f);
    auto* odd = Ball("odd", {3, 2, 0});
    odd->GetComponent<SphereCollider>()->SetRadius(std::nanf(""));
    Steps(60);
    EXPECT_TRUE(w.Logged("mass 0"));
    EXPECT_TRUE(w.Logged("invalid size"));
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f) << "simulated with a usable mass";
    EXPECT_NEAR(odd->transform()->position().y, 0.5f, 0.03f) << "a unit sphere stands in";
    // A gravity that is not a finite number is refused as a whole, so the earlier value stays.
    Physics::SetGravity({0, std::nanf(""), 0});
    EXPECT_TRUE(w.Logged("gravity must be finite"));
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
}

TEST_F(Physic, GravityIsSettableAndUseGravityOptsOut) {
    auto* a = Ball("a", {0, 0, 0});
    auto* b = Ball("b", {5, 0, 0});
    b->GetComponent<Rigidbody>()->useGravity = false;
    Physics::SetGravity({0, 0, 5});
    Steps(50);  // one second
    // Gravity of 5 for one second gives a speed of 5, and it now pulls along z, so the direction
    // is taken from the setting too.
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().z, 5.f, 1e-3f);
    EXPECT_NEAR(glm::length(b->GetComponent<Rigidbody>()->velocity()), 0.f, 1e-6f);
}

// Bodies resting on a ground, against each other and inside triggers, removed in several orders while
// their pairs are live: whatever is left keeps working, and a new body finds every collider still there.
TEST(PhysicsRemoval, CollidersLeavingWithLivePairsLeaveTheRestWorking) {
    struct Case {
        const char* name;
        // A prefix may match one object or several: "crate" removes all eight, "crate0" just one.
        std::vector<std::string> leave;  // name prefixes, in order
    };
    const Case cases[] = {
        {"the ground last", {"crate", "zone", "ground"}},
        {"the ground first", {"ground", "crate", "zone"}},
        {"the zones first", {"zone", "crate"}},
        {"every other crate", {"crate0", "crate2", "crate4", "crate6"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        auto* ground = w.Make("ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        std::vector<Ref<GameObject>> all{Ref<GameObject>(ground)};
        // Crates side by side, touching their neighbours, each inside two trigger zones.
        for (int i = 0; i < 8; ++i) {
            auto* crate = w.Make("crate" + std::to_string(i));
            // Crates one unit wide and one unit apart stand face to face, so neighbours are in
            // contact from the start.
            crate->transform()->SetPosition({float(i) * 1.0f, 0.5f, 0});
            crate->AddComponent<BoxCollider>();
            // A threshold of 0 keeps the crates from falling asleep, so their pairs are live when
            // objects are removed.
            crate->AddComponent<Rigidbody>()->sleepThreshold = 0.f;
            all.emplace_back(crate);
        }
        // The counters get their full size here, because each zone keeps a pointer into this
        // vector and a later growth could move them.
        std::vector<int> entered(4, 0);
        struct Count : Component {
            int* n = nullptr;
            void OnTriggerEnter(Collider&) override { ++*n; }
        };
        for (int i = 0; i < 4; ++i) {
            auto* zone = w.Make("zone" + std::to_string(i));
            // Zones 2.5 wide, 2 apart. Zone 1 spans x 1.25 to 3.75, which includes x 2, where the
            // ball is dropped later.
            zone->transform()->SetPosition({float(i) * 2.f + 0.5f, 1, 0});
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({2.5f, 3, 3});
            box->SetTrigger(true);
            zone->AddComponent<Count>()->n = &entered[size_t(i)];
            all.emplace_back(zone);
        }
        w.Frames(20, 0.02);
        for (int n : entered) ASSERT_GE(n, 1) << "every zone holds crates";
        for (const std::string& prefix : c.leave) {
            for (auto& r : all)
                if (GameObject* go = r.get(); go && go->name.rfind(prefix, 0) == 0) DestroyImmediate(go);
            // Runs the world between removals, so each group leaves a scene that has already
            // adapted to the loss of the group before.
            w.Frames(2, 0.02);
        }
        // The crates still here rest where they were.
        const bool groundLeft = !all[0];
        for (auto& r : all)
            if (GameObject* go = r.get(); go && !groundLeft && go->name.rfind("crate", 0) == 0) {
                EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.05f) << go->name;
            }
        // A new ball finds whatever is left: it lands on crate2 or, where that has gone, on the ground, and
        // a zone that stayed sees it enter.
        std::fill(entered.begin(), entered.end(), 0);
        auto* ball = w.Make("ball");
        ball->transform()->SetPosition({2.f, 4, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        ball->AddComponent<Rigidbody>();
        w.Frames(150, 0.02);
        // The list holds the ground first and then the crates, so index 3 is crate2. Its top is at
        // 1, and with the ball's radius of 0.25 that gives 1.25.
        const float restY = all[3] ? 1.25f : 0.25f;  // on crate2, or on the ground where it was taken away
        if (!groundLeft) {
            EXPECT_NEAR(ball->transform()->position().y, restY, 0.1f);
        }
        // The list has 13 entries, 1 ground, 8 crates and 4 zones, so the third from the end,
        // index 10, is zone1.
        if (all[all.size() - 3]) {
            EXPECT_GE(entered[1], 1) << "zone1 saw the ball";
        }
        // Removing colliders in any of these orders must not log anything. The first line is read
        // only when the check fails, so an empty log is no problem.
        EXPECT_TRUE(w.logs.empty()) << w.logs.front();
    }
}

// A level's colliders arrive in one batch, which the world places in its own order: whatever the
// size of the batch, each ball standing in its pad from the start is found there, lands on the ground
// and walks through the strip ahead of it, and nothing touches what it does not reach.
class BatchPlacement : public Physic, public ::testing::WithParamInterface<int> {};

TEST_P(BatchPlacement, ABatchOfCollidersTouchesAsItsPiecesWould) {
    const int balls = GetParam();
    {
        std::vector<GameObject*> movers;
        for (int i = 0; i < balls; ++i) {
            // Pads 2 wide and 3 apart leave a gap of 1, so a ball cannot reach its neighbour's
            // pad.
            const float x = 3.f * float(i);
            const std::string n = std::to_string(i);
            Record(Box("pad" + n, {x, 0.5f, 0}, {2, 2, 2}, true));
            Record(Box("strip" + n, {x, 0.5f, 3}, {2, 2, 0.2f}, true));
            GameObject* ball = Ball("ball" + n, {x, 0.5f, 0});
            // Without rotation the ball slides straight ahead and does not roll off its line.
            ball->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
            Record(ball);
            movers.push_back(ball);
            // Never moves: only its placement can find the pad around it.
            GameObject* post = Box("post" + n, {x + 0.7f, 0.5f, -0.7f}, {0.2f, 0.2f, 0.2f});
            post->AddComponent<Rigidbody>()->isKinematic = true;
        }
        // Added last and wide enough for the whole row: with 4 balls it spans x -2 to 14, while
        // the balls stand at 0 to 9.
        GameObject* ground = Box("ground", {1.5f * float(balls), -0.5f, 0}, {3.f * float(balls) + 4, 1, 20});
        Record(ground);
        Steps(1);
        for (int i = 0; i < balls; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(Count("pad" + n + " TriggerEnter post" + n), 1) << "in the first step";
            EXPECT_EQ(Count("pad" + n + " TriggerEnter ball" + n), 1) << "in the first step";
        }
        // Completes half a second, so the balls have settled on the ground before they are sent
        // off.
        Steps(24);
        for (int step = 0; step < 75; ++step) {
            for (GameObject* ball : movers) {
                auto* rb = ball->GetComponent<Rigidbody>();
                // Set again before each step so that friction cannot slow the ball. The vertical
                // part is kept, since overwriting it would disturb how the ball rests on the
                // ground.
                rb->SetVelocity({0, rb->velocity().y, 4});
            }
            // 75 steps at speed 4 are 6 units along z. The strip ends at 3.1, so each ball has
            // left both of its triggers by then.
            Steps(1);
        }
        for (int i = 0; i < balls; ++i) {
            const std::string n = std::to_string(i), ball = "ball" + n;
            SCOPED_TRACE(ball);
            EXPECT_EQ(Count("pad" + n + " TriggerEnter " + ball), 1);
            EXPECT_EQ(Count("pad" + n + " TriggerExit " + ball), 1);
            EXPECT_EQ(Count("strip" + n + " TriggerEnter " + ball), 1);
            EXPECT_EQ(Count("strip" + n + " TriggerExit " + ball), 1);
            // A single enter over the whole walk shows that the contact with the ground never
            // broke off and started again.
            EXPECT_EQ(Count(ball + " CollisionEnter ground"), 1);
            EXPECT_NEAR(movers[size_t(i)]->transform()->position().y, 0.5f, 0.05f);
            EXPECT_EQ(Count("pad" + n + " TriggerEnter post" + n), 1);
        }
        // Each ball reaches its own pad and strip and the ground, each post its pad, nothing else; statics
        // never touch.
        for (const std::string& line : log) {
            const bool ownPiece = line.rfind("pad", 0) == 0 || line.rfind("strip", 0) == 0;
            if (!ownPiece) continue;
            // For "pad3 TriggerEnter ball3" the piece is "pad3", the other name "ball3" and the
            // index "3". Names with another number would mean that a neighbour was touched.
            const std::string piece = line.substr(0, line.find(' '));
            const std::string other = line.substr(line.rfind(' ') + 1);
            const std::string index = piece.substr(piece.find_first_of("0123456789"));
            EXPECT_TRUE(other == "ball" + index || other == "post" + index) << line;
        }
    }
}
// A few pieces arrive as they come; a level's worth goes through the batch placement.
INSTANTIATE_TEST_SUITE_P(Physic, BatchPlacement, ::testing::Values(4, 80));

TEST_F(Physic, RemovingTheBodyLeavesItsCollidersStatic) {
    Ground();
    auto* crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(5);
    // The height reached in mid-air after a fall of 0.1 s. The crate has to stay exactly there
    // once its body is gone.
    float y = crate->transform()->position().y;
    DestroyImmediate(rb);
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // It is still solid: a ball lands on it.
    auto* ball = Ball("ball", {0, 6, 0});
    Steps(100);
    // Half the crate and the radius of the ball, 0.5 each, put the ball one unit above the crate's
    // centre.
    EXPECT_NEAR(ball->transform()->position().y, y + 1.f, 0.05f);
}

}  // namespace

// A body scaled to nothing resting on the ground (the template fuzzer's corpus builds one).
TEST_F(Physic, ABodyScaledToNothingStaysFiniteAndLeavesTheWorldCleanly) {
    Ground();
    // A body without any extent, one that is flat in y alone, and one so small that its size is
    // almost lost in rounding.
    for (Vector3 scale : {Vector3(0.f), Vector3(1.f, 0.f, 1.f), Vector3(1e-7f)}) {
        SCOPED_TRACE(scale.y);
        auto* go = w.Make("flat");
        go->transform()->SetPosition({0, 0.5f, 0});
        go->transform()->SetLocalScale(scale);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        Steps(100);
        Vector3 p = go->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.x << " " << p.y << " " << p.z;
        EXPECT_GT(p.y, -1.f) << "it fell through the ground";
        Destroy(go);
        // Destroy takes effect at the end of a frame, so this step removes the body before the
        // next one is placed at the same spot.
        Steps(1);
    }
}

// ---- trigger overlap by shape ----

namespace {

// Compound is used for bodies only: a parent with two child colliders, which the test builds
// itself.
enum class Shape { Box, Sphere, Capsule, Compound };
enum class Place { Touching, Apart, RotatedTouching, RotatedApart, Inside };

const char* Name(Shape s) {
    // The names follow the order of the enum, which serves as the index, so a new value has to be
    // added in the same place in both.
    static const char* const n[] = {"Box", "Sphere", "Capsule", "Compound"};
    return n[int(s)];
}
const char* Name(Place p) {
    static const char* const n[] = {"Touching", "Apart", "RotatedTouching", "RotatedApart", "Inside"};
    return n[int(p)];
}

// Unit shapes reaching 0.5 along x: a box of 1, a sphere of radius 0.5, a standing capsule of radius 0.5
// and height 2.
void AddShape(GameObject* go, Shape s, bool trigger) {
    // Accepts the three simple shapes. Compound matches none of the branches and would leave this
    // pointer null, so the caller adds the parts of a compound one by one.
    Collider* c = nullptr;
    if (s == Shape::Box) c = go->AddComponent<BoxCollider>();
    if (s == Shape::Sphere) c = go->AddComponent<SphereCollider>();
    if (s == Shape::Capsule) c = go->AddComponent<CapsuleCollider>();
    c->SetTrigger(trigger);
}

// How far the shape reaches along x when turned the way the rotated cases turn it: a trigger 45 degrees
// about z (a box then shows an edge, a capsule the end of its tilted axis), a body 45 degrees about y.
float Reach(Shape s, bool rotated, bool isTrigger) {
    // The square root of 0.5, about 0.707: half the diagonal of a unit square, and also the sine
    // and cosine of 45 degrees.
    const float half = std::sqrt(0.5f);
    if (!rotated || s == Shape::Sphere) return 0.5f;
    // The straight part of the capsule reaches 0.5 from its centre. Tilted by 45 degrees it
    // reaches 0.354 along x, and the cap adds 0.5, which makes 0.854. A body turned about y keeps
    // its axis upright and so still reaches 0.5.
    if (s == Shape::Capsule) return isTrigger ? 0.5f * half + 0.5f : 0.5f;
    return half;  // a box, or the compound's box
}

}  // namespace

class TriggerOverlap : public Physic, public ::testing::WithParamInterface<std::tuple<Shape, Shape, Place>> {};

// A static trigger and a body beside it, 0.005 into it or 0.03 away (beyond the contact gap, but
// inside the padded boxes, so only the exact test can tell), or inside a trigger four times larger. A
// compound body has a box at its centre, where the trigger is, and a sphere three units behind it,
// which touches nothing: only the box's collider may hear of the trigger.
TEST_P(TriggerOverlap, TheGameSeesEnterStayAndExitOnTheTouchingColliderOnly) {
    const auto [zoneShape, bodyShape, place] = GetParam();
    const bool rotated = place == Place::RotatedTouching || place == Place::RotatedApart;
    const bool touching = place == Place::Touching || place == Place::RotatedTouching || place == Place::Inside;

    auto* zone = w.Make("zone");
    AddShape(zone, zoneShape, true);
    if (rotated) zone->transform()->SetEulerAngles({0, 0, 45});
    // Four times the size makes the box 4 wide, so the body at its centre lies wholly inside and
    // crosses no surface.
    if (place == Place::Inside) zone->transform()->SetLocalScale({4, 4, 4});

    auto* body = w.Make("body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The object whose collider should meet the trigger: the body itself, or the child at the
    // centre of a compound.
    GameObject* near = body;
    GameObject* far = nullptr;
    if (bodyShape == Shape::Compound) {
        // The far child first, so that it is the compound's first child: a pair reported without its
        // child would land on it.
        far = w.Make("far", body->transform());
        far->transform()->SetLocalPosition({0, 0, 3});
        AddShape(far, Shape::Sphere, false);
        Record(far);
        near = w.Make("near", body->transform());
        AddShape(near, Shape::Box, false);
    } else {
        AddShape(body, bodyShape, false);
    }
    Vector3 pos(0.f);
    if (place != Place::Inside) {
        const float d = touching ? -0.005f : 0.03f;
        // The two reaches put the surfaces exactly in contact, and the offset moves them. Two
        // boxes at rest give 0.5 + 0.5 - 0.005 = 0.995 when touching; two rotated ones that stay
        // apart give 0.707 + 0.707 + 0.03 = 1.444.
        pos.x = Reach(zoneShape, rotated, true) + Reach(bodyShape, rotated, false) + d;
        // The tilted capsule's nearest end is below its centre.
        if (rotated && zoneShape == Shape::Capsule) pos.y = -0.5f * std::sqrt(0.5f);
    }
    body->transform()->SetPosition(pos);
    if (rotated) body->transform()->SetEulerAngles({0, 45, 0});
    Record(zone);
    Record(near);

    const std::string seen = near->name;
    Steps(3);
    if (!touching) {
        EXPECT_TRUE(log.empty()) << log.front();
        // A pair that never touched has no exit to check, so these cases end here.
        return;
    }
    EXPECT_EQ(Count("zone TriggerEnter " + seen), 1);
    EXPECT_EQ(Count(seen + " TriggerEnter zone"), 1);
    EXPECT_EQ(Count("zone TriggerStay " + seen), 2) << "the body is awake: every step after the first is a stay";
    EXPECT_EQ(Count(seen + " TriggerStay zone"), 2);
    EXPECT_LT(First("zone TriggerEnter " + seen), First("zone TriggerStay " + seen));

    body->transform()->SetPosition({20, 0, 0});
    // The first step raises the exit and the second shows that nothing follows it.
    Steps(2);
    EXPECT_EQ(Count("zone TriggerExit " + seen), 1);
    EXPECT_EQ(Count(seen + " TriggerExit zone"), 1);
    // Four lines on each of two sides. The far child writes to the same log, so a line from it
    // would break this count as well.
    EXPECT_EQ(log.size(), 8u) << "nothing but enter, two stays and exit on each side";
    EXPECT_EQ(Count("far TriggerEnter zone"), 0);
}

// 3 trigger shapes, 4 body shapes and 5 placements give 60 tests.
INSTANTIATE_TEST_SUITE_P(ShapePairs, TriggerOverlap,
                         ::testing::Combine(::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule),
                                            ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Compound),
                                            ::testing::Values(Place::Touching, Place::Apart, Place::RotatedTouching,
                                                              Place::RotatedApart, Place::Inside)),
                         [](const auto& info) {
                             // Builds names such as BoxTriggerVsCompound_RotatedApart. The test
                             // framework wants each name to be unique and made of letters, digits
                             // and underscores.
                             return std::string(Name(std::get<0>(info.param))) + "TriggerVs" +
                                    Name(std::get<1>(info.param)) + "_" + Name(std::get<2>(info.param));
                         });
