// Recordings of a window run: what is written reads back exactly, a damaged file is refused with the
// file and line named, a cut one keeps the frames before the cut, and other content is told apart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

#include "platform/ui/input_log.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {

// Fills the header with values that are hard to write as text: spaces, line breaks, a hash sign,
// percent signs and fractions without a short decimal form. Tests that compare against it call it
// again, so it must return the same values each time.
RecordingHeader Header() {
    RecordingHeader h;
    h.seed = 77;
    h.scene = 1;
    h.level = 4;
    h.race = true;
    h.reachable = false;
    h.memoryMb = 3072;
    h.autoplay = true;
    h.maxJsonDepth = 128;
    h.maxTemplateDepth = 32;
    h.maxObjects = 200000;
    // Neither 0.3 nor 1/3 is exact in binary, and the test compares them with plain equality, so
    // the file must carry enough digits to restore the very same double.
    h.adsFill = 0.3;
    h.adsLatency = 1.0 / 3.0;
    h.consent = "eea";
    h.remote = "http://127.0.0.1:8123/config?a=1&b=two words";
    h.probe = "https://ads.example/probe.js";
    h.scriptName = "my script.txt";
    h.script = "at 1 tap\nat 2 slider 0.8 # 100%\n";
    h.content = {{"scenes/game.json", 0x0123456789abcdefull}, {"templates/levels/level 01.json", 7}};
    // Each entry guards one way to lose data: an empty key, an empty value that must stay distinct
    // from a lone dash, a line break inside a value, an infinity, and a literal %41 that must not
    // come back decoded as the letter A.
    h.prefs = {{"", std::string("empty key")},
               {"LevelNo", 3},
               {"RemoteValues", std::string("{\"ShowAdmob\":true}\n-")},
               {"dash", std::string("-")},
               {"empty", std::string()},
               {"inf", -std::numeric_limits<float>::infinity()},
               {"third", 1.f / 3.f},
               {"utf8", std::string("h\xc3\xa9llo %41")}};
    return h;
}

// Binary mode keeps the bytes as they are on disk, so offsets found in the result can be used to
// cut the file. A file that cannot be opened gives an empty string.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(InputLogTest, ARecordingReadsBackExactly) {
    test::TempDir dir("jd-input-log");
    const std::string file = (dir.path() / "run.rec").string();
    InputRecorder rec;
    std::string err;
    ASSERT_TRUE(rec.Open(file, Header(), err)) << err;
    const double dts[] = {0.0021534920001613, 1.0 / 60.0, 0.1394010729998172};
    // Inputs collect until the next Frame call and belong to that frame. So frame 0 gets these
    // two, frame 1 gets none and frame 2 gets the three added before it.
    rec.Add({InputEvent::Kind::Down, 0, {270.125f, 479.3f}, false});
    rec.Add({InputEvent::Kind::Key, 8, {}, true});
    rec.Frame(dts[0], 540, 960);
    // An answer names its frame by index and comes after that frame's call, hence 0 here although
    // one frame has already been recorded.
    rec.Answer({0, "primary_ads", "7"});
    rec.Answer({0, "remote_fetch", "1 200 - {\"AdsSettings\":\"{}\"}"});
    rec.Frame(dts[1], 540, 960);
    // For a slider event the id carries the signed number of steps, not a pointer or a key.
    rec.Add({InputEvent::Kind::Slider, -3, {}, false});
    rec.Add({InputEvent::Kind::Up, 0, {1.f / 3.f, 2.f / 7.f}, false});
    rec.Add({InputEvent::Kind::Focus, 0, {}, false});
    rec.Frame(dts[2], 720, 960);
    rec.Answer({2, "probe", "0 0 Connection%20refused -"});
    rec.Add({InputEvent::Kind::Tap, 0, {1, 1}, false});  // after the last frame: never ran, not kept
    ASSERT_TRUE(rec.Close()) << rec.failure();

    Recording r;
    ASSERT_TRUE(r.Load(file, err)) << err;
    EXPECT_TRUE(r.cut.empty()) << r.cut;
    const RecordingHeader h = Header();
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.level, h.level);
    EXPECT_TRUE(r.header.race && r.header.autoplay && !r.header.reachable);
    EXPECT_EQ(r.header.memoryMb, 3072);
    EXPECT_EQ(r.header.maxObjects, 200000u);
    EXPECT_EQ(r.header.adsFill, h.adsFill);
    EXPECT_EQ(r.header.adsLatency, h.adsLatency);
    EXPECT_EQ(r.header.consent, "eea");
    EXPECT_EQ(r.header.remote, h.remote);
    EXPECT_EQ(r.header.probe, h.probe);
    EXPECT_EQ(r.header.scriptName, h.scriptName);
    EXPECT_EQ(r.header.script, h.script);
    EXPECT_EQ(r.header.content, h.content);
    EXPECT_EQ(r.header.prefs, h.prefs);
    ASSERT_EQ(r.frames.size(), 3u);
    // Compared exactly, not within a tolerance: a replay that steps by slightly different times
    // could drift away from the recorded run.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.frames[i].dt, dts[i]) << i;
    EXPECT_EQ(r.frames[2].width, 720);
    ASSERT_EQ(r.frames[0].inputs.size(), 2u);
    EXPECT_EQ(r.frames[0].inputs[0].pos, Vector2(270.125f, 479.3f));
    EXPECT_EQ(r.frames[0].inputs[1].kind, InputEvent::Kind::Key);
    EXPECT_TRUE(r.frames[0].inputs[1].down);
    EXPECT_TRUE(r.frames[1].inputs.empty());
    ASSERT_EQ(r.frames[2].inputs.size(), 3u);
    EXPECT_EQ(r.frames[2].inputs[0].id, -3);
    EXPECT_EQ(r.frames[2].inputs[1].pos, Vector2(1.f / 3.f, 2.f / 7.f));
    EXPECT_EQ(r.frames[2].inputs[2].kind, InputEvent::Kind::Focus);
    EXPECT_FALSE(r.frames[2].inputs[2].down);
    const std::vector<OutsideAnswer> answers = {{0, "primary_ads", "7"},
                                                {0, "remote_fetch", "1 200 - {\"AdsSettings\":\"{}\"}"},
                                                {2, "probe", "0 0 Connection%20refused -"}};
    EXPECT_EQ(r.answers, answers);
}

TEST(InputLogTest, ADamagedRecordingIsRefusedWithItsLine) {
    test::TempDir dir("jd-input-log");
    const std::string head = "jellydash-recording 2\nseed 5\nscene 1\n";
    const std::string frame0 = "frame 0 0.016 540 960\n";
    struct Case {
        std::string text;
        // The part of the message that follows the file's path: the line number, then the start of
        // the reason.
        std::string expect;
    } cases[] = {
        {"not a recording\n", ":1: not a recording"},
        {"jellydash-recording 1\nseed 5\n", ":1: made by an older version of the game"},
        {head + "scene 7\n", ":4: scene wants 0 or 1"},
        {head + "frame 1 0.016 540 960\n", ":4: frame wants"},
        {head + "frame 0 5 540 960\n", ":4: frame wants"},
        {head + "frame 0 0.016 540 99999\n", ":4: frame wants"},
        {head + frame0 + "1 jump 0\n", ":5: unknown input 'jump'"},
        {head + "3 tap 0 1 1\n", ":4: expected an input of frame 0"},
        {head + "0 tap 0 1\n", ":4: tap wants X Y"},
        {head + "0 key 8 2\n", ":4: key wants 0 or 1"},
        {head + "0 key 300 1\n", ":4: key wants a key code from 1 to"},
        {head + "0 button 9 1\n", ":4: button wants 0 to 7"},
        {head + "0 focus 0\n", ":4: focus wants 1 (in front) or 0 (away)"},
        // Two steps each near the int's end would overflow the frame's sum.
        {head + "0 slider 2000000000\n0 slider 2000000000\n", ":4: slider wants steps from -1000 to 1000"},
        {head + "frame 0 0.016 540 960 extra\n", ":4: unexpected 'extra'"},
        {head + frame0 + "seed 6\n", ":5: seed belongs before the first frame"},
        {head + frame0 + "answer 1 probe -\n", ":5: answer wants the frame it was taken in (0)"},
        {head + "answer 0 probe -\n", ":4: an answer before the first frame"},
        {head + frame0 + "answer 0 probe\n", ":5: answer wants a frame, a source and its answer"},
        {head + "pref int LevelNo 99999999999\n", ":4: pref int wants a 32-bit whole number"},
        {head + "pref float x nan\n", ":4: pref float wants a number"},
        {head + "pref string x %4\n", ":4: pref wants int, float or string, a key and a value"},
        {head + "content a.json 12\n", ":4: content wants a path and a hash of 16 hex digits"},
        {head + frame0 + "end 2\n", ":5: end wants the number of frames"},
        {head + frame0 + "end 1\nframe 1 0.016 540 960\n", ":6: nothing may follow the end line"},
        {head, ":3: it was cut before its first frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = (dir.path() / "bad.rec").string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens it. Opening also truncates, which lets the cases share one file name.
        std::ofstream(file) << c.text;
        Recording r;
        std::string err;
        EXPECT_FALSE(r.Load(file, err));
        EXPECT_NE(err.find(file + c.expect), std::string::npos) << err;
        // Holds even where a good frame 0 came before the damage: a refused file must not leave
        // part of a run behind.
        EXPECT_TRUE(r.frames.empty());
    }
}

// A file that is not a recording's: refused at once, read no further than the limit.
TEST(InputLogTest, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    test::TempDir dir("jd-input-log");
    const std::string fifo = (dir.path() / "fifo.rec").string();
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A Load that simply opened the path would hang the test; /dev/zero, in turn, never
    // reaches an end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path, expect;
    } cases[] = {
        {"/dev/zero", "/dev/zero: cannot be read: not a regular file"},
        {fifo, fifo + ": cannot be read: not a regular file"},
        {(dir.path() / "missing.rec").string(), "missing.rec: cannot be read: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Recording r;
        std::string err;
        EXPECT_FALSE(r.Load(c.path, err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

// Killed or out of disk while writing: the frames before the cut replay; a frame whose line was cut
// (its answers may be lost with it) does not.
TEST(InputLogTest, ACutRecordingKeepsTheFramesBeforeTheCut) {
    test::TempDir dir("jd-input-log");
    const std::string file = (dir.path() / "run.rec").string();
    InputRecorder rec;
    std::string err;
    ASSERT_TRUE(rec.Open(file, Header(), err)) << err;
    // Each frame has one input before it and one answer after it, so a cut can fall in either and
    // the expected counts stay easy to derive.
    for (int f = 0; f < 4; ++f) {
        rec.Add({InputEvent::Kind::Tap, 0, {float(f), 1}, false});
        rec.Frame(1.0 / 60.0, 540, 960);
        rec.Answer({f, "consent", std::to_string(f)});
    }
    ASSERT_TRUE(rec.Close());
    const std::string whole = Read(file);
    const size_t end = whole.rfind("end ");
    // Cutting 5 characters into this leaves "answe" as the last text. Frame 3's own line is whole
    // by then, yet the frame is dropped, because its answer is incomplete: 3 frames and 3 answers
    // remain.
    const size_t lastAnswer = whole.rfind("answer 3");
    struct Case {
        const char* what;
        std::string text;
        size_t frames, answers;
    } cases[] = {
        {"no end line", whole.substr(0, end), 4, 4},
        {"cut inside the last answer", whole.substr(0, lastAnswer + 5), 3, 3},
        {"cut inside the last frame's inputs", whole.substr(0, whole.rfind("3 tap") + 3), 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::trunc | std::ios::binary) << c.text;
        Recording r;
        // Unlike a damaged file, a cut one loads successfully; the loss is told through r.cut,
        // which names how many frames were kept.
        ASSERT_TRUE(r.Load(file, err)) << err;
        EXPECT_EQ(r.frames.size(), c.frames);
        EXPECT_EQ(r.answers.size(), c.answers);
        EXPECT_NE(r.cut.find("the " + std::to_string(c.frames) + " frames before the cut are replayed"), std::string::npos)
            << r.cut;
    }
}

TEST(InputLogTest, AWriteThatFailsIsReportedAndStopsTheFile) {
    InputRecorder rec;
    std::string err;
    // On Linux /dev/full opens normally but fails every write with a full disk. The error already
    // comes from Open, so the header must be written out there and not held back until the first
    // frame.
    EXPECT_FALSE(rec.Open("/dev/full", Header(), err));
    EXPECT_EQ(err, "could not write '/dev/full': No space left on device");
    EXPECT_FALSE(rec.isOpen());
    EXPECT_FALSE(rec.Close());
    // The same recorder can be tried again after a failure. This time the file cannot even be
    // created, and the message says "cannot write" where the failed write said "could not write".
    EXPECT_FALSE(rec.Open("/no/such/folder/run.rec", Header(), err));
    EXPECT_NE(err.find("cannot write '/no/such/folder/run.rec': No such file or directory"), std::string::npos) << err;
}

TEST(InputLogTest, OtherContentIsToldApartByItsFiles) {
    Recording r;
    r.header.content = {{"a.json", 1}, {"b.json", 2}, {"c.json", 3}};
    struct Case {
        std::vector<FileHash> now;
        // Empty means the content matches. At most three files are named and the rest are counted:
        // in the last case a, b and c differ and d is new, which makes three names "and 1 more".
        std::string differs;
    } cases[] = {
        {{{"a.json", 1}, {"b.json", 2}, {"c.json", 3}}, ""},
        {{{"a.json", 1}, {"b.json", 9}, {"c.json", 3}}, "'b.json' differs"},
        {{{"a.json", 1}, {"c.json", 3}}, "'b.json' is missing"},
        {{{"a.json", 1}, {"b.json", 2}, {"bb.json", 5}, {"c.json", 3}}, "'bb.json' was not there"},
        {{{"a.json", 0}, {"b.json", 0}, {"c.json", 0}, {"d.json", 0}}, "'a.json' differs, 'b.json' differs, 'c.json' differs and 1 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.differs);
        EXPECT_EQ(r.ContentDiffers(c.now), c.differs);
    }
}

TEST(InputLogTest, AFrameOfSliderStepsStaysInRange) {
    KeyActions a;
    // A plain int sum would overflow on the second round; the total stops at kMaxSteps instead.
    for (int i = 0; i < 3; ++i) a.AddSteps(std::numeric_limits<int>::max());
    EXPECT_EQ(a.sliderSteps, KeyActions::kMaxSteps);
    a.AddSteps(std::numeric_limits<int>::min());
    // Zero shows that the step is limited before it is added: kMaxSteps - kMaxSteps = 0. Limiting
    // only the sum would end at -kMaxSteps.
    EXPECT_EQ(a.sliderSteps, 0);
    a.AddSteps(-3);
    EXPECT_EQ(a.sliderSteps, -3);
}

// The window losing and regaining focus is part of the run: the replay sends the app away and back.
TEST(InputLogTest, AFocusChangeReachesTheEngine) {
    // Apply is handed nothing but the actions, so it has to find the running engine by itself; the
    // world must exist before the events are applied.
    test::TestWorld w;
    std::vector<bool> seen;
    w.engine.applicationFocus.Subscribe([&](bool focused) { seen.push_back(focused); });
    KeyActions actions;
    InputEvent{InputEvent::Kind::Focus, 0, {}, false}.Apply(actions);
    InputEvent{InputEvent::Kind::Focus, 0, {}, true}.Apply(actions);
    // Both changes must arrive, one call each and in order, away before back.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
