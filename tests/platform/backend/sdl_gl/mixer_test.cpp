/*
 * Drives the mixer by hand, with no audio device: a test starts voices over clips built in memory,
 * pulls blocks of stereo frames and reads levels off the left channel. The mixer lives on between
 * pulls, so a second pull carries on where the first one stopped, while sample indices restart at
 * 0 with each pull. Volume, pause, loop and stop are changed between pulls, so their effect is
 * looked for from the first sample of the next block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/sdl_gl/mixer.hpp"
#include "platform/audio/sound_synth.hpp"

namespace jd {
namespace {

using sdl_gl::Mixer;

// Clips of a constant level make the mix easy to read: two voices of 0.2 sum to 0.4.
AudioClip Flat(float level, size_t samples, const std::string& name = "Flat") {
    auto pcm = std::make_shared<synth::Pcm>();
    pcm->name = name;
    pcm->samples.assign(samples, level);
    AudioClip c;
    c.name = name;
    c.length = float(samples) / synth::kSampleRate;
    c.backendData = synth::MakeClipData(pcm);
    return c;
}

struct MixerTest : ::testing::Test {
    Mixer mixer;
    std::vector<float> out;
    // Mixes `frames` stereo frames and returns the left channel.
    std::vector<float> Pull(int frames) {
        // Filled with -9, a level no test expects, so a sample that Mix leaves unwritten fails the
        // checks instead of passing for silence.
        out.assign(size_t(frames) * 2, -9.f);
        mixer.Mix(out.data(), frames, 2);
        std::vector<float> left(static_cast<size_t>(frames), 0.f);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[size_t(i) * 2], out[size_t(i) * 2 + 1]) << "mono clips play the same on both sides";
            left[size_t(i)] = out[size_t(i) * 2];
        }
        return left;
    }
};

TEST_F(MixerTest, OverlappingVoicesAddUp) {
    auto clip = Flat(0.2f, 1000);
    mixer.PlayVoice(1, clip, 1.f, false);
    mixer.PlayVoice(2, clip, 1.f, false);
    auto s = Pull(100);
    EXPECT_NEAR(s[50], 0.4f, 1e-5f);
    // The first two voices are still inside their 1000 samples, so the sum is 0.2 + 0.2 + 0.2 *
    // 0.5 = 0.5.
    mixer.PlayVoice(3, clip, 0.5f, false);
    s = Pull(100);
    EXPECT_NEAR(s[50], 0.5f, 1e-5f);
    EXPECT_EQ(mixer.voiceCount(), 3u);
}

TEST_F(MixerTest, AOneShotEndsAfterItsClipAndAVoiceIsFreed) {
    mixer.PlayVoice(1, Flat(0.3f, 150), 1.f, false);
    // Index 149 is the clip's last sample and 150 the first one past it; the voice must be gone by
    // the end of the pull in which it runs out.
    auto s = Pull(200);
    EXPECT_NEAR(s[149], 0.3f, 1e-5f);
    EXPECT_EQ(s[150], 0.f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, ALoopWrapsUntilItsLoopIsTurnedOff) {
    auto pcm = std::make_shared<synth::Pcm>();
    pcm->samples = {0.1f, 0.2f, 0.3f, 0.4f};
    AudioClip clip{"Steps", 4.f / synth::kSampleRate, synth::MakeClipData(pcm)};
    mixer.PlayVoice(7, clip, 1.f, true);
    auto s = Pull(10);
    const float want[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(s[size_t(i)], want[i], 1e-6f) << i;
    // Ten samples are two passes of four plus two, so the voice stands at its third sample and
    // still owes 0.3 and 0.4.
    mixer.SetVoiceLoop(7, false);
    s = Pull(4);  // finishes the pass it is in
    EXPECT_NEAR(s[0], 0.3f, 1e-6f);
    EXPECT_NEAR(s[1], 0.4f, 1e-6f);
    EXPECT_EQ(s[2], 0.f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, TheGlobalPauseHoldsEveryVoiceWhereItWas) {
    mixer.PlayVoice(1, Flat(0.25f, 300), 1.f, false);
    Pull(100);
    mixer.SetPaused(true);
    auto quiet = Pull(1000);
    for (float v : quiet) ASSERT_EQ(v, 0.f);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.SetPaused(false);
    // 100 of the 300 samples were used before the pause, and the 1000 silent frames must use none.
    auto s = Pull(300);
    EXPECT_NEAR(s[199], 0.25f, 1e-5f) << "200 samples were left when it paused";
    EXPECT_EQ(s[200], 0.f);
}

TEST_F(MixerTest, APausedVoiceIsSilentWhileOthersPlay) {
    auto clip = Flat(0.2f, 5000);
    mixer.PlayVoice(1, clip, 1.f, false);
    mixer.PlayVoice(2, Flat(0.1f, 5000), 1.f, false);
    mixer.SetVoicePaused(1, true);
    EXPECT_NEAR(Pull(10)[5], 0.1f, 1e-5f);
    mixer.SetVoicePaused(1, false);
    EXPECT_NEAR(Pull(10)[5], 0.3f, 1e-5f);
}

TEST_F(MixerTest, VolumeChangesGlideInsteadOfClicking) {
    mixer.PlayVoice(1, Flat(0.4f, 20000), 1.f, false);
    mixer.SetMasterVolume(0.5f);
    // The level heads for 0.4 * 0.5 = 0.2 and must have settled by the end of the block.
    auto s = Pull(2000);
    EXPECT_GT(s[0], 0.3f) << "not a jump on the first sample";
    EXPECT_NEAR(s[1999], 0.2f, 1e-4f);
    // The voice's volume multiplies with the master volume still in force: 0.4 * 0.5 * 0.25 =
    // 0.05.
    mixer.SetVoiceVolume(1, 0.25f);
    s = Pull(2000);
    EXPECT_GT(s[0], 0.15f);
    EXPECT_NEAR(s[1999], 0.05f, 1e-4f);
}

TEST_F(MixerTest, AStoppedVoiceFadesOutWithinMilliseconds) {
    // Looped, so the voice can only end by being stopped.
    mixer.PlayVoice(1, Flat(0.5f, 50000), 1.f, true);
    Pull(10);
    mixer.StopVoice(1);
    auto s = Pull(1000);
    EXPECT_GT(s[0], 0.4f);
    EXPECT_EQ(s[400], 0.f) << "gone after about 5 ms";
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.SetVoiceVolume(1, 1.f);  // a stopped voice takes no more orders
    EXPECT_EQ(Pull(10)[5], 0.f);
}

TEST_F(MixerTest, ManyLoudVoicesStayWithinRange) {
    auto clip = Flat(0.5f, 1000);
    // Eight voices of 0.5 add up to 4. The output has to be held at 1 or below, yet stay near the
    // top: averaging the voices would give 0.5 and fail.
    for (VoiceId i = 1; i <= 8; ++i) mixer.PlayVoice(i, clip, 1.f, false);
    auto s = Pull(100);
    EXPECT_LE(s[50], 1.f);
    EXPECT_GT(s[50], 0.9f);
}

TEST_F(MixerTest, AClipWithoutSamplesPlaysNothing) {
    AudioClip bare{"Bare", 1.f, nullptr};
    mixer.PlayVoice(1, bare, 1.f, false);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(Pull(10)[0], 0.f);
}

}  // namespace
}  // namespace jd
