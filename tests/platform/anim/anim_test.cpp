/*
 * Tests how the animator turns names into ids, how a trigger moves it into a state, and how state
 * time runs. Each animator test builds an AnimFixture, fires triggers or sets parameters, lets the
 * world run where time matters, and reads back the state, its time or its version. The fixture's
 * trace capture records what the animator emits, so a test can also tell that a trigger was taken
 * once and not twice. Triggers and parameters can be addressed by name or by hashed id, and the
 * two must be interchangeable.
 */
#include <gtest/gtest.h>

#include <set>

#include "fixtures/models_test_util.hpp"
#include "platform/anim/animator.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
// The trigger names of the game's animation table.
const char* kGameTriggers[] = {"Idle", "Jogging", "Crawl", "InjuredRunLeft", "InjuredRunRight", "Kick",
                               "KickLay", "Hit", "CrawlAttack", "Jump", "SwordAttack", "Dance",
                               "Balance", "Fall", "Stand", "Floating", "Fail"};

struct AnimFixture {
    // Declaration order matters: the world must be built before the members below, which create
    // their objects through it.
    test::TestWorld w;
    test::TraceCapture trace;
    GameObject* player = w.Make("Player");
    GameObject* body = w.Make("Character", player->transform());
    Animator* anim = body->AddComponent<Animator>();
};
}  // namespace

TEST(AnimatorHashTest, IsFnv1aStableAndDistinctForTheGameTriggers) {
    // Published FNV-1a 32-bit vectors, read as signed ints.
    EXPECT_EQ(Animator::StringToHash(""), int(0x811c9dc5u));
    EXPECT_EQ(Animator::StringToHash("a"), int(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), int(0xbf9cf968u));
    // A set drops duplicates, so its final size equals the table's size only if no two trigger
    // names share an id.
    std::set<int> ids;
    for (const char* n : kGameTriggers) {
        int id = Animator::StringToHash(n);
        EXPECT_EQ(id, Animator::StringToHash(std::string(n))) << n;
        ids.insert(id);
        ASSERT_NE(Animator::NameOfHash(id), nullptr);
        EXPECT_EQ(*Animator::NameOfHash(id), n);
    }
    EXPECT_EQ(ids.size(), std::size(kGameTriggers));
    // Case matters: "idle" is not "Idle".
    EXPECT_NE(Animator::StringToHash("idle"), Animator::StringToHash("Idle"));
}

TEST(AnimatorTest, TriggersEnterTheirMappedStateAndAreTraced) {
    AnimFixture f;
    // Only Crawl is mapped; a trigger without an entry enters the state of its own name.
    f.anim->states = {{"Crawl", "Crawling"}};
    EXPECT_EQ(f.anim->currentState(), "Idle");
    struct Case {
        const char* trigger;
        bool byId;
        const char* state;
    } cases[] = {{"Jogging", false, "Jogging"}, {"Crawl", true, "Crawling"}, {"SwordAttack", true, "SwordAttack"},
                 {"Balance", false, "Balance"}};
    for (auto& c : cases) {
        uint64_t version = f.anim->stateVersion();
        if (c.byId)
            f.anim->SetTrigger(Animator::StringToHash(c.trigger));
        else
            f.anim->SetTrigger(c.trigger);
        EXPECT_EQ(f.anim->currentState(), c.state) << c.trigger;
        EXPECT_EQ(f.anim->stateVersion(), version + 1);
        // The closing quote in the needle keeps Crawl from also matching CrawlAttack.
        auto lines = f.trace.Lines("anim", {"\"path\":\"Player/Character\"", std::string("\"trigger\":\"") + c.trigger + "\""});
        EXPECT_EQ(lines.size(), 1u) << c.trigger;
    }
    EXPECT_EQ(f.trace.Lines("anim").size(), std::size(cases));
}

TEST(AnimatorTest, AnUnknownTriggerIdIsReportedAndChangesNothing) {
    AnimFixture f;
    f.anim->SetTrigger("Jogging");
    f.anim->SetTrigger(12345);  // never hashed from a name
    EXPECT_EQ(f.anim->currentState(), "Jogging");
    EXPECT_TRUE(f.w.Logged("no trigger with id 12345"));
    EXPECT_EQ(f.trace.Lines("anim").size(), 1u);
}

TEST(AnimatorTest, SpeedScalesStateTimeAndRetriggeringRestartsIt) {
    struct Case {
        float speed;
        float seconds;
        float expectedStateTime;
    } cases[] = {{1.f, 1.f, 1.f}, {2.f, 1.f, 2.f}, {0.5f, 2.f, 1.f}, {1.475f, 1.f, 1.475f}, {0.f, 1.f, 0.f}};
    for (auto& c : cases) {
        AnimFixture f;
        // With a length of 0.5 s, speed 1.475 for 1 s gives a state time of 1.475 and a normalized
        // time of 2.95: the latter goes on counting past 1 instead of wrapping.
        f.anim->stateLengths = {{"Jogging", 0.5f}};
        f.anim->SetTrigger("Jogging");
        f.anim->speed = c.speed;
        f.w.Seconds(c.seconds);
        EXPECT_NEAR(f.anim->stateTime(), c.expectedStateTime, 1e-3f) << c.speed;
        EXPECT_NEAR(f.anim->normalizedTime(), c.expectedStateTime / 0.5f, 2e-3f) << c.speed;
        f.anim->SetTrigger("Jogging");
        EXPECT_EQ(f.anim->stateTime(), 0.f);
    }
}

TEST(AnimatorTest, DisabledAnimatorFreezesAndTakesWaitingTriggersWhenEnabled) {
    AnimFixture f;
    f.anim->SetTrigger("Jogging");
    f.w.Seconds(0.5);
    f.anim->SetEnabled(false);
    float frozen = f.anim->stateTime();
    f.w.Seconds(1.0);
    EXPECT_EQ(f.anim->stateTime(), frozen);

    // Both triggers wait while the animator is disabled. Dance is withdrawn below, so Kick is the
    // one left, and it is taken inside SetEnabled with no frame in between.
    f.anim->SetTrigger("Kick");
    f.anim->SetTrigger("Dance");
    EXPECT_EQ(f.anim->currentState(), "Jogging");
    EXPECT_TRUE(f.anim->IsTriggerPending(Animator::StringToHash("Dance")));
    f.anim->ResetTrigger("Dance");
    EXPECT_FALSE(f.anim->IsTriggerPending(Animator::StringToHash("Dance")));
    f.anim->SetEnabled(true);
    EXPECT_EQ(f.anim->currentState(), "Kick");
    EXPECT_EQ(f.anim->stateTime(), 0.f);

    // An inactive object waits the same way.
    f.player->SetActive(false);
    f.anim->SetTrigger("Win");
    EXPECT_EQ(f.anim->currentState(), "Kick");
    f.player->SetActive(true);
    EXPECT_EQ(f.anim->currentState(), "Win");
}

TEST(AnimatorTest, ParametersKeepTheirValues) {
    AnimFixture f;
    f.anim->SetBool("Grounded", true);
    f.anim->SetFloat("Blend", 0.25f);
    // Set by id and read by name here, the other way round for Blend: both forms must reach the
    // same parameter.
    f.anim->SetInteger(Animator::StringToHash("Legs"), 3);
    EXPECT_TRUE(f.anim->GetBool("Grounded"));
    EXPECT_FALSE(f.anim->GetBool("Missing"));
    EXPECT_EQ(f.anim->GetFloat(Animator::StringToHash("Blend")), 0.25f);
    EXPECT_EQ(f.anim->GetInteger("Legs"), 3);
    EXPECT_EQ(f.anim->currentState(), "Idle");  // parameters alone never change the state
}
