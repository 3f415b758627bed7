/*
 * Tests audio sources by running a world frame by frame and reading what reaches a recording
 * backend instead of a real output. A source keeps a list of voices, each with its own clock; the
 * tests check when those clocks run, hold and end, and which play, stop, volume and pause entries
 * are recorded. The recorder, the clip table, the time scale and the listener's pause flag are
 * reached statically rather than through the fixture's world, so the tests have to mind what they
 * leave in them.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
using Kind = RecordingAudioBackend::Kind;

struct AudioFixture {
    AudioFixture() {
        // Two lengths that the frame counts below depend on: at 60 frames a second Cut lasts 30
        // frames and BG 120.
        AudioClips::Add("Cut", 0.5f);
        AudioClips::Add("BG", 2.f);
        // The recorder is shared between tests, so entries from earlier ones must go before
        // anything is counted.
        rec().Clear();
    }
    static RecordingAudioBackend& rec() { return RecordingAudioBackend::Default(); }
    AudioSource* Source(const char* name, bool playOnAwake = false, const char* clip = "") {
        auto* g = w.Make(name);
        // The object is inactive while the component is set up, so that playOnAwake and the clip
        // are in place when activation wakes the source.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = clip;
        g->SetActive(true);
        return s;
    }
    int Count(Kind k) const {
        int n = 0;
        for (auto& e : rec().entries()) n += e.kind == k;
        return n;
    }
    test::TestWorld w;
};
}  // namespace

TEST(AudioSourceTest, OneShotStopsAfterItsLengthInRealTime) {
    AudioFixture f;
    auto* s = f.Source("Sound");
    Time::timeScale = 0.f;  // a paused game still finishes its sounds
    s->PlayOneShot("Cut", 0.5f);
    ASSERT_TRUE(s->isPlaying());
    ASSERT_EQ(f.Count(Kind::Play), 1);
    EXPECT_EQ(f.rec().entries().back().clip, "Cut");
    EXPECT_FLOAT_EQ(f.rec().entries().back().volume, 0.5f);
    f.w.Frames(29);  // 29/60 s of the 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    f.w.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.Count(Kind::Stop), 1);
    // Static state outlives this test, so it is put back.
    Time::timeScale = 1.f;
}

TEST(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    AudioFixture f;
    auto* s = f.Source("Sound");
    s->PlayOneShot("Cut");
    f.w.Frames(15);
    // The second voice starts 15 frames after the first, so the first ends at frame 30 and the
    // second at frame 45.
    s->PlayOneShot("Cut");
    EXPECT_EQ(s->voices().size(), 2u);
    f.w.Frames(15);
    EXPECT_EQ(s->voices().size(), 1u);
    EXPECT_TRUE(s->isPlaying());
    f.w.Frames(15);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceTest, GlobalPauseHoldsEveryClockAndResumes) {
    AudioFixture f;
    auto* s = f.Source("Sound");
    s->PlayOneShot("Cut");
    f.w.Frames(15);
    AudioListener::pause = true;
    f.w.Seconds(2.0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->voices()[0].time, 0.25f, 1e-4f);
    bool toldBackend = false;
    for (auto& e : f.rec().entries()) toldBackend |= e.kind == Kind::GlobalPause && e.flag;
    EXPECT_TRUE(toldBackend);
    // Sounds requested during the pause wait too.
    s->PlayOneShot("Cut");
    // 40 frames are longer than the whole clip, so a voice whose clock ran would be gone.
    f.w.Frames(40);
    EXPECT_EQ(s->voices().size(), 2u);
    AudioListener::pause = false;
    // The first voice has 0.25 s left and ends after these 15 frames; the second starts from 0 and
    // needs 30.
    f.w.Frames(15);
    EXPECT_EQ(s->voices().size(), 1u);
    f.w.Frames(15);
    EXPECT_FALSE(s->isPlaying());
}

// Under a full-screen ad the game's sounds stand with the game: their clocks hold and the listener's
// next push (the window makes one every frame) pauses the output; it plays on when the game does.
TEST(AudioSourceTest, AGamePausedUnderACoverHoldsItsSoundsAndResumes) {
    AudioFixture f;
    auto* s = f.Source("Sound");
    s->PlayOneShot("Cut");
    f.w.Frames(15);
    f.w.engine.SetGamePaused(true);
    f.w.Seconds(2.0);
    // The push is made by hand here, because running the world's frames is not relied on to do it.
    AudioListener::Sync();
    EXPECT_NEAR(s->voices()[0].time, 0.25f, 1e-4f);
    ASSERT_FALSE(f.rec().entries().empty());
    EXPECT_TRUE(f.rec().entries().back().kind == Kind::GlobalPause && f.rec().entries().back().flag);
    f.w.engine.SetGamePaused(false);
    AudioListener::Sync();
    EXPECT_TRUE(f.rec().entries().back().kind == Kind::GlobalPause && !f.rec().entries().back().flag);
    f.w.Frames(15);
    EXPECT_FALSE(s->isPlaying()) << "the rest of the clip, then the end";
}

TEST(AudioSourceTest, LoopingClipPlaysOnAndStopsAtTheCycleEndWhenLoopIsCleared) {
    AudioFixture f;
    auto* s = f.Source("Music", false, "BG");
    s->loop = true;
    s->Play();
    f.w.Seconds(5.0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.f, 1e-3f);  // 5 s into a 2 s loop
    // Cleared 1 s into the cycle: 0.9 s later the clip is at 1.9 of 2 s, and another 0.2 s takes
    // it past the end.
    s->loop = false;
    f.w.Seconds(0.9);
    EXPECT_TRUE(s->isPlaying());
    f.w.Seconds(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceTest, OwnPauseStopAndRestart) {
    AudioFixture f;
    auto* s = f.Source("Music", false, "BG");
    s->Play();
    f.w.Seconds(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Longer than the 2 s clip, so a clock that ran during the pause would have ended it.
    f.w.Seconds(3.0);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Play();  // restarts
    EXPECT_EQ(s->time(), 0.f);
    // Play replaces the source's running clip, whereas PlayOneShot adds a voice.
    EXPECT_EQ(s->voices().size(), 1u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceTest, PlayOnAwakeAndDeactivationStops) {
    AudioFixture f;
    auto* s = f.Source("Music", true, "BG");
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot("Cut");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(f.w.Logged("disabled source 'Music'"));
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSourceTest, VolumeAndMuteReachTheBackend) {
    AudioFixture f;
    auto* s = f.Source("Sound");
    s->volume = 0.f;  // sound setting off
    s->PlayOneShot("Cut", 1.f);
    EXPECT_EQ(f.rec().entries().back().volume, 0.f);
    s->volume = 0.8f;
    // A changed volume or mute reaches voices already playing on the next frame, not at the
    // assignment.
    f.w.Frames(1);
    EXPECT_EQ(f.rec().entries().back().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(f.rec().entries().back().volume, 0.8f);
    s->mute = true;
    f.w.Frames(1);
    EXPECT_EQ(f.rec().entries().back().volume, 0.f);
    EXPECT_EQ(s->EffectiveVolume(s->voices()[0]), 0.f);
}

TEST(AudioClipsTest, BadClipsAndUnknownNamesAreReported) {
    AudioFixture f;
    EXPECT_EQ(AudioClips::Add("Broken", -1.f), nullptr);
    EXPECT_TRUE(f.w.Logged("invalid length"));
    auto first = AudioClips::Find("Cut");
    EXPECT_EQ(AudioClips::Add("Cut", 0.7f), first);  // same instance, new length
    EXPECT_EQ(first->length, 0.7f);
    auto* s = f.Source("Sound", false, "Nope");
    s->Play();
    s->PlayOneShot("Missing");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(f.w.Logged("no clip named 'Nope'"));
    EXPECT_TRUE(f.w.Logged("no clip named 'Missing'"));
    // Neither unknown name may get as far as the backend.
    EXPECT_EQ(f.Count(Kind::Play), 0);
}
