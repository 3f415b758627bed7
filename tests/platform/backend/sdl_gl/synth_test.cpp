/*
 * Renders sound recipes, from JSON text or files, and judges the result by measuring it: RMS tells
 * sound from silence, zero crossings give the pitch, and the largest sample gives the level. The
 * tests that load a whole folder look their clips up by name in the shared AudioClips registry, so
 * they clear it before and after to keep clips from reaching another test. The recipe tests pass
 * JSON straight to the renderer and read either the samples or the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/sound_synth.hpp"
#include "fixtures/test_world.hpp"

namespace jd {
namespace {

using synth::kSampleRate;
using synth::Pcm;

// Covers from up to but not including to, cut off at the end of the samples. An empty range gives
// 0, so a range past the end reads as silence; check the sample count as well when testing for
// silence.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Counts sign changes, with zero taken as positive, so a stretch of silence adds none within
// itself. A sine crosses twice a cycle: 440 Hz over 0.8 s gives 704.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < std::min(to, s.size()); ++i) n += (s[i - 1] < 0.f) != (s[i] < 0.f);
    return n;
}

std::shared_ptr<Pcm> Render(const std::string& json, std::string* errOut = nullptr) {
    std::string err;
    auto pcm = synth::RenderRecipe(json, "Test", err);
    if (errOut) *errOut = err;
    return pcm;
}

TEST(SoundBank, EveryGameSoundIsSynthesisedFromItsRecipe) {
    test::TestWorld world;
    AudioClips::Clear();
    auto made = synth::LoadSoundBank(std::string(JD_SOURCE_DIR) + "/assets/sounds");
    const char* names[] = {"Background", "Click", "Win",   "Fail",  "Slice", "Yell",  "Hit",      "ChestOpen",
                           "Slurp",      "Crash1", "Crash2", "Laugh", "Groan", "Ouch", "Footstep", "Fall"};
    // The count must match exactly, so a recipe added to the folder needs its name in this list
    // too.
    EXPECT_EQ(made.size(), std::size(names));
    for (const char* n : names) {
        SCOPED_TRACE(n);
        auto clip = AudioClips::Find(n);
        ASSERT_NE(clip, nullptr);
        const Pcm* pcm = synth::PcmOf(clip->backendData);
        ASSERT_NE(pcm, nullptr);
        // One sample of slack allows for rounding in the length, which is held in seconds.
        EXPECT_NEAR(double(pcm->samples.size()), double(clip->length) * kSampleRate, 1.0);
        EXPECT_GT(Rms(pcm->samples, 0, pcm->samples.size()), 0.02);
        float peak = 0;
        for (float v : pcm->samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.f);
        if (std::string(n) == "Background") {
            EXPECT_TRUE(pcm->loop);
            EXPECT_GE(clip->length, 8.f);
            EXPECT_LE(clip->length, 16.f);
        } else {
            EXPECT_FALSE(pcm->loop);
            EXPECT_LT(clip->length, 3.f);
        }
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(world.logs.empty()) << world.logs.front();
    AudioClips::Clear();
}

TEST(SoundBank, BadRecipesAreLoggedAndSkipped) {
    test::TestWorld world;
    AudioClips::Clear();
    test::TempDir tmp("jd-sounds");
    auto dir = tmp.path();
    std::ofstream(dir / "Good.json") << R"({"layers": [{"type": "tone", "duration": 0.1}]})";
    std::ofstream(dir / "Broken.json") << R"({"layers": [{"type": "tone", "wave": "sinus"}]})";
    std::ofstream(dir / "notes.txt") << "not a recipe";
    auto made = synth::LoadSoundBank(dir.string());
    // Three files go in and one clip comes out: a bad recipe must not keep the good one from
    // loading.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name, "Good");  // the file name when the recipe has none
    EXPECT_NE(AudioClips::Find("Good"), nullptr);
    EXPECT_EQ(AudioClips::Find("Broken"), nullptr);
    EXPECT_TRUE(world.Logged("Broken.json")) << "the error names the file";
    EXPECT_TRUE(world.Logged("unknown wave 'sinus'"));
    AudioClips::Clear();
}

TEST(SoundBank, TheBackgroundLoopHasNoSeam) {
    std::string err;
    auto pcm = synth::RenderRecipeFile(std::string(JD_SOURCE_DIR) + "/assets/sounds/Background.json", err);
    ASSERT_NE(pcm, nullptr) << err;
    // The step from the last sample to the first is no bigger than steps inside the clip.
    float maxStep = 0;
    // The largest step between neighbours sets the limit for the jump from the last sample back to
    // the first, which is heard each time the loop wraps.
    for (size_t i = 1; i < pcm->samples.size(); ++i) maxStep = std::max(maxStep, std::fabs(pcm->samples[i] - pcm->samples[i - 1]));
    EXPECT_LE(std::fabs(pcm->samples.front() - pcm->samples.back()), maxStep);
}

TEST(Recipe, BadRecipesSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // Each expected text needs only to appear somewhere in the error, so the words around it may
    // change. Layers are numbered from 1 in the messages.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"name": "X"})", "X: 'layers' must be a non-empty array"},
        {R"({"layers": [3]})", "layer 1 must be an object"},
        {R"({"layers": [{"type": "tone", "wave": "sinus"}]})", "unknown wave 'sinus'"},
        {R"({"layers": [{"type": "boing"}]})", "unknown type 'boing'"},
        {R"({"layers": [{"type": "tone", "duration": -1}]})", "'duration' is -1"},
        {R"({"layers": [{"type": "tone", "freq": "high"}]})", "'freq' must be a number"},
        {R"({"layers": [{"type": "notes", "notes": "C5:1 H5:1"}]})", "'H5' in 'H5:1' is not a note"},
        {R"({"layers": [{"type": "notes", "notes": "C5:0"}]})", "bad length in note 'C5:0'"},
        {R"({"layers": [{"type": "notes", "notes": "  "}]})", "'notes' is empty"},
        {R"({"layers": [{"type": "voice", "vowel": "y"}]})", "unknown vowel 'y'"},
        {R"({"layers": [{"type": "tone", "adsr": [1, 2]}]})", "'adsr' must be [attack, decay, sustain, release]"},
        {R"({"layers": [{"type": "tone", "repeat": {"count": 0}}]})", "'count' is 0"},
        {R"({"layers": [{"type": "noise", "lowpassEnd": 500}]})", "'lowpassEnd' needs 'lowpass'"},
        {R"({"layers": [{"type": "tone", "volume": 0}]})", "renders silence"},
        {R"({"length": 0, "layers": [{"type": "tone"}]})", "'length' is 0"},
        {R"({"loop": "yes", "layers": [{"type": "tone"}]})", "'loop' must be true or false"},
        {R"({"layers": [{"type": "tone"}, {"type": "tone", "wave": 3}]})", "layer 2: 'wave' must be a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string err;
        EXPECT_EQ(Render(c.json, &err), nullptr);
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
}

TEST(Recipe, LengthIsTheEndOfTheLastLayerUnlessGiven) {
    auto pcm = Render(R"({"layers": [{"type": "tone", "start": 0.1, "duration": 0.2, "repeat": {"count": 3, "every": 0.1}},
                                     {"type": "noise", "duration": 0.05}]})");
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->samples.size(), size_t(0.5 * kSampleRate));  // 0.1 + 2 * 0.1 + 0.2
    // The noise ends at 0.05 s and the first tone starts at 0.1 s; the window keeps clear of both.
    EXPECT_LT(Rms(pcm->samples, size_t(0.06 * kSampleRate), size_t(0.095 * kSampleRate)), 1e-6) << "gap before the tone";

    // A given length wins over the layers: the 0.2 s tone is followed by silence up to a full
    // second.
    auto fixed = Render(R"({"length": 1.0, "layers": [{"type": "tone", "duration": 0.2}]})");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->samples.size(), size_t(kSampleRate));
    EXPECT_LT(Rms(fixed->samples, size_t(0.3 * kSampleRate), fixed->samples.size()), 1e-6);
}

TEST(Recipe, PeakNormalisesTheLoudestSample) {
    // Volume 3 makes the tone far louder than the target, so the peak is met only if the mix is
    // scaled after the layer volume is applied.
    auto pcm = Render(R"({"peak": 0.5, "layers": [{"type": "tone", "volume": 3, "duration": 0.3}]})");
    ASSERT_NE(pcm, nullptr);
    float peak = 0;
    for (float v : pcm->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);
}

TEST(Recipe, ToneSweepsFromItsStartToItsEndFrequency) {
    // With no attack or release and a sustain of 1, the tone keeps its full level right up to both
    // ends, where the crossings are counted.
    auto pcm = Render(R"({"layers": [{"type": "tone", "wave": "sine", "freq": 200, "freqEnd": 800, "duration": 1,
                                      "adsr": [0, 0, 1, 0]}]})");
    ASSERT_NE(pcm, nullptr);
    const size_t tenth = kSampleRate / 10;
    // Two crossings a cycle; an exponential sweep averages ~215 Hz over the first tenth, ~747 Hz over the last.
    EXPECT_NEAR(ZeroCrossings(pcm->samples, 0, tenth), 43, 3);
    // 747 Hz over a tenth of a second is about 75 cycles, so some 150 crossings.
    EXPECT_NEAR(ZeroCrossings(pcm->samples, pcm->samples.size() - tenth, pcm->samples.size()), 150, 3);
}

TEST(Recipe, NotesFollowTheBeatAndRestsAreSilent) {
    // At 60 beats a minute a beat lasts one second, so the note, the rest and the second note fill
    // three seconds.
    auto pcm = Render(R"({"layers": [{"type": "notes", "wave": "sine", "bpm": 60, "gate": 1,
                                      "adsr": [0.01, 0, 1, 0.01], "notes": "A4:1 -:1 A5:1"}]})");
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->samples.size(), size_t(3 * kSampleRate));
    const size_t sr = kSampleRate;
    // Counts from 0.1 s to 0.9 s, clear of the attack and the release: 2 * 440 * 0.8 = 704
    // crossings. The A5 an octave higher gives 1408.
    EXPECT_NEAR(ZeroCrossings(pcm->samples, sr / 10, sr * 9 / 10), 2 * 440 * 0.8, 4);
    // Leaves 50 ms at either end of the rest, more than the 10 ms release of the note before it.
    EXPECT_LT(Rms(pcm->samples, sr + sr / 20, 2 * sr - sr / 20), 1e-6);
    EXPECT_NEAR(ZeroCrossings(pcm->samples, 2 * sr + sr / 10, 2 * sr + sr * 9 / 10), 2 * 880 * 0.8, 6);
}

TEST(Recipe, ChordsSoundEveryNote) {
    auto one = Render(R"({"peak": 1, "layers": [{"type": "notes", "wave": "sine", "notes": "C4:2"}]})");
    auto chord = Render(R"({"peak": 1, "layers": [{"type": "notes", "wave": "sine", "notes": "C4+E4+G4:2"}]})");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(chord, nullptr);
    // A single sine crosses zero at its own rate; the chord's sum does not.
    size_t n = one->samples.size();
    // Only the middle half is counted, away from the fades at the ends. The figure takes the two
    // beats to last one second in all, so half of it holds about 262 crossings.
    EXPECT_NEAR(ZeroCrossings(one->samples, n / 4, n * 3 / 4), 2 * 261.6 * 0.5, 4);
    // The count may lie on either side of the single note's; it only has to be clearly different.
    EXPECT_GT(std::fabs(ZeroCrossings(chord->samples, n / 4, n * 3 / 4) - 2 * 261.6 * 0.5), 20);
}

TEST(Recipe, TheSameRecipeRendersTheSameSamples) {
    // Noise is the layer most likely to differ between renders. The samples are compared exactly,
    // with no tolerance.
    const char* json = R"({"layers": [{"type": "noise", "lowpass": 800, "duration": 0.2},
                                      {"type": "voice", "vowel": "a>o", "duration": 0.2}]})";
    auto a = Render(json), b = Render(json);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->samples, b->samples);
}

TEST(NoteFrequency, NamesToHertz) {
    struct Case {
        const char* note;
        double hz;  // 0: not a note
    };
    // Notes are tuned from A4 = 440 Hz in equal steps of a twelfth of an octave: C#5 is 4 steps
    // up, 440 * 2^(4/12) = 554.365, and A-1 is five octaves down, 440 / 32 = 13.75. Small letters
    // work too. A missing octave, an octave of two digits and a double accidental are refused, and
    // so is a lone "-", which stands for a rest in a notes string.
    const Case cases[] = {{"A4", 440.0},   {"C4", 261.626}, {"C#5", 554.365}, {"Bb3", 233.082}, {"E2", 82.407},
                          {"a4", 440.0},   {"A-1", 13.75},  {"H4", 0},        {"A", 0},         {"C#", 0},
                          {"A44", 0},      {"Cb#4", 0},     {"", 0},          {"-", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        double hz = 0;
        bool ok = synth::NoteFrequency(c.note, hz);
        EXPECT_EQ(ok, c.hz > 0);
        // The frequency counts only when the name was accepted.
        if (ok) {
            EXPECT_NEAR(hz, c.hz, 0.01);
        }
    }
}

}  // namespace
}  // namespace jd
