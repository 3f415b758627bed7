/*
 * Checks which requests to the sound manager become audible and how the background track lives.
 * Each test builds a manager from a table of type and clip rows, runs a frame so that it starts,
 * then requests sounds. What was heard is read in two places: the voices on the one-shot source
 * and the "sound" lines in the trace. The cool-down runs in game time, so the number of frames
 * between two requests decides the result.
 */
#include <gtest/gtest.h>

#include "game/effects/sound_manager.hpp"
#include "game/game/game_data.hpp"
#include "fixtures/game_world.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/game_object.hpp"

using namespace jd;

namespace {
struct SoundWorld : test::GameWorld {
    SoundWorld() {
        for (const char* n : {"Background", "Slice", "Ouch", "Win"}) AudioClips::Add(n, 0.5f);
    }
    // A manager as the start-up scene builds it: the table exists before the component wakes.
    SoundManager* MakeManager(std::vector<SoundClass> table) {
        engine.BeginBatch();
        GameObject* go = Make("SoundManager");
        auto* one = go->AddComponent<AudioSource>();
        // Neither source starts by itself, so a background that plays later was started by the
        // manager.
        one->playOnAwake = false;
        auto* bg = go->AddComponent<AudioSource>();
        bg->playOnAwake = false;
        auto* sm = go->AddComponent<SoundManager>();
        sm->soundData = std::move(table);
        sm->OneShotSound = one;
        sm->BgSound = bg;
        engine.EndBatch();
        return sm;
    }
    static size_t OneShots(const SoundManager* sm) {
        size_t n = 0;
        for (auto& v : sm->OneShotSound->voices()) n += v.oneShot;
        return n;
    }
};
const std::vector<SoundClass> kBase = {{SoundType::BG, "Background"}, {SoundType::Win, "Win"}};
}  // namespace

// The count follows the entries, not the requests: five requests on one entry give one sound,
// three on two entries give two.
TEST(SoundManagerTest, BurstWithinTheCoolDownSoundsOncePerEntryOfTheType) {
    struct Case {
        int entries;
        int requests;
        size_t heard;
    };
    for (Case c : {Case{1, 2, 1}, Case{1, 5, 1}, Case{2, 2, 2}, Case{2, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.requests << " requests");
        SoundWorld w;
        auto table = kBase;
        for (int i = 0; i < c.entries; ++i) table.push_back({SoundType::Cut, i ? "Ouch" : "Slice"});
        SoundManager* sm = w.MakeManager(table);
        w.Frames(1);
        for (int i = 0; i < c.requests; ++i) sm->PlayOnShot(SoundType::Cut, 1.f);
        w.Frames(2);  // still inside 0.1 s
        sm->PlayOnShot(SoundType::Cut, 1.f);
        EXPECT_EQ(SoundWorld::OneShots(sm), c.heard);
        EXPECT_EQ(w.TraceOf("sound").size(), c.heard);
    }
}

// A refused request does not restart the cool-down. The third request comes 7 frames (0.117 s)
// after the sound but only 3 frames (0.05 s) after the refused one, and still sounds.
TEST(SoundManagerTest, AnEntrySoundsAgainOnceItsCoolDownHasPassed) {
    SoundWorld w;
    SoundManager* sm = w.MakeManager({{SoundType::Cut, "Slice"}});
    w.Frames(1);
    sm->PlayOnShot(SoundType::Cut, 1.f);
    w.Frames(4);  // 0.067 s: cooling down
    sm->PlayOnShot(SoundType::Cut, 1.f);
    EXPECT_EQ(w.TraceOf("sound").size(), 1u);
    w.Frames(3);  // 0.117 s
    sm->PlayOnShot(SoundType::Cut, 1.f);
    auto sounds = w.TraceOf("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // The trace names the sound type, not the clip "Slice".
    EXPECT_NE(sounds[1].find("\"name\":\"Cut\""), std::string::npos);
}

TEST(SoundManagerTest, SettingOffPlaysEverythingAtVolumeZero) {
    SoundWorld w;
    GameData::SoundVolume = 0;
    SoundManager* sm = w.MakeManager(kBase);
    w.Frames(1);
    sm->PlayOnShot(SoundType::Win, 1.f);
    // The voice must exist: over an empty list the loop below would pass without checking
    // anything.
    ASSERT_EQ(SoundWorld::OneShots(sm), 1u);
    for (auto& v : sm->OneShotSound->voices()) EXPECT_EQ(sm->OneShotSound->EffectiveVolume(v), 0.f);
    EXPECT_EQ(sm->BgSound->volume, 0.f);

    GameData::SoundVolume = 1;
    // Longer than the 0.1 s cool-down, or the second Win would be refused and there would be no
    // new voice to check.
    w.Seconds(0.2);
    sm->PlayOnShot(SoundType::Win, 1.f);
    EXPECT_EQ(sm->OneShotSound->EffectiveVolume(sm->OneShotSound->voices().back()), 1.f);
}

TEST(SoundManagerTest, TypesWithoutEntriesOrWithoutClipDoNothing) {
    SoundWorld w;
    SoundManager* sm = w.MakeManager({{SoundType::BG, "Background"}, {SoundType::Hit, ""}});
    w.Frames(1);
    sm->PlayOnShot(SoundType::Hit, 1.f);
    sm->PlayOnShot(SoundType::Yell, 1.f);
    EXPECT_EQ(SoundWorld::OneShots(sm), 0u);
    EXPECT_TRUE(w.TraceOf("sound").empty());
    EXPECT_FALSE(w.Logged("error"));
}

TEST(SoundManagerTest, TheFirstManagerSurvivesAndKeepsItsLoopingBackground) {
    SoundWorld w;
    SoundManager* first = w.MakeManager(kBase);
    w.Frames(1);
    ASSERT_TRUE(first->BgSound->isPlaying());
    EXPECT_EQ(first->BgSound->clip, "Background");
    EXPECT_TRUE(first->BgSound->loop);
    EXPECT_EQ(SoundManager::Instance.get(), first);

    SoundManager* copy = w.MakeManager(kBase);
    // The copy is destroyed during the next frame, so it is watched through a Ref, which then
    // turns false, and not through the raw pointer.
    Ref<SoundManager> copyRef = copy;
    w.Frames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_TRUE(first->BgSound->isPlaying());
    first->StopBG();
    EXPECT_FALSE(first->BgSound->isPlaying());
}
