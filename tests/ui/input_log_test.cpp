// Recordings of a window run: what is written reads back exactly, and a damaged file is refused with the
// file and line named.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/input_log.hpp"
#include "test_world.hpp"

using namespace jd;

// Writes three frames with inputs, loads the file and compares everything with plain equality. The
// time steps, 1/3 and 2/7 have no short decimal form, so a writer that rounded its numbers would
// fail here.
TEST(InputLogTest, ARecordingReadsBackExactly) {
    test::TempDir dir("jd-input-log");
    const std::string file = (dir.path() / "run.rec").string();
    InputRecorder rec;
    std::string err;
    ASSERT_TRUE(rec.Open(file, {77, 1, 4, true, false, 3072}, err)) << err;
    const double dts[] = {0.0021534920001613, 1.0 / 60.0, 0.1394010729998172};
    // Inputs belong to the next Frame call: these two go to frame 0, none to frame 1, and the
    // slider and release to frame 2.
    rec.Add({InputEvent::Kind::Down, 0, {270.125f, 479.3f}, false});
    rec.Add({InputEvent::Kind::Key, 8, {}, true});
    rec.Frame(dts[0], 540, 960);
    rec.Frame(dts[1], 540, 960);
    rec.Add({InputEvent::Kind::Slider, -3, {}, false});
    rec.Add({InputEvent::Kind::Up, 0, {1.f / 3.f, 2.f / 7.f}, false});
    // The width changes from 540 to 720 here, which shows that the size is kept per frame and not
    // once for the recording.
    rec.Frame(dts[2], 720, 960);
    rec.Add({InputEvent::Kind::Tap, 0, {1, 1}, false});  // after the last frame: never ran, not kept
    rec.Close();

    Recording r;
    ASSERT_TRUE(r.Load(file, err)) << err;
    EXPECT_EQ(r.header.seed, 77u);
    EXPECT_EQ(r.header.scene, 1);
    EXPECT_EQ(r.header.level, 4);
    EXPECT_TRUE(r.header.race);
    EXPECT_FALSE(r.header.reachable);
    EXPECT_EQ(r.header.memoryMb, 3072);
    ASSERT_EQ(r.frames.size(), 3u);
    // Exact comparison on purpose: a replay fed slightly different time steps could drift away
    // from the run it repeats.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.frames[i].dt, dts[i]) << i;
    EXPECT_EQ(r.frames[2].width, 720);
    ASSERT_EQ(r.frames[0].inputs.size(), 2u);
    EXPECT_EQ(r.frames[0].inputs[0].pos, Vector2(270.125f, 479.3f));
    EXPECT_EQ(r.frames[0].inputs[1].kind, InputEvent::Kind::Key);
    EXPECT_TRUE(r.frames[0].inputs[1].down);
    EXPECT_TRUE(r.frames[1].inputs.empty());
    ASSERT_EQ(r.frames[2].inputs.size(), 2u);
    // A negative id must keep its sign through the file.
    EXPECT_EQ(r.frames[2].inputs[0].id, -3);
    EXPECT_EQ(r.frames[2].inputs[1].pos, Vector2(1.f / 3.f, 2.f / 7.f));
}

TEST(InputLogTest, ADamagedRecordingIsRefusedWithItsLine) {
    test::TempDir dir("jd-input-log");
    const std::string head = "jellydash-recording 1\nseed 5\nscene 1\n";
    struct Case {
        std::string text;
        // Joined directly to the file path, so the error must contain the path, then for example
        // ":4: tap wants X Y".
        std::string expect;
    } cases[] = {
        {"not a recording\n", ":1: not a recording"},
        {head + "scene 7\n", ":4: scene wants 0 or 1"},
        {head + "frame 1 0.016 540 960\n", ":4: frame wants"},
        {head + "frame 0 5 540 960\n", ":4: frame wants"},
        {head + "frame 0 0.016 540 960\n1 jump 0\n", ":5: unknown input 'jump'"},
        {head + "3 tap 0 1 1\n", ":4: expected an input of frame 0"},
        {head + "0 tap 0 1\n", ":4: tap wants X Y"},
        {head + "0 key 8 2\n", ":4: key wants 0 or 1"},
        {head + "frame 0 0.016 540 960 extra\n", ":4: unexpected 'extra'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = (dir.path() / "bad.rec").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file. Opening it also empties what the previous case wrote.
        std::ofstream(file) << c.text;
        Recording r;
        std::string err;
        EXPECT_FALSE(r.Load(file, err));
        EXPECT_NE(err.find(file + c.expect), std::string::npos) << err;
        // Holds for the 'jump' case too, where a valid frame came before the bad line: a refused
        // load leaves no partial recording behind.
        EXPECT_TRUE(r.frames.empty());
    }
    Recording r;
    std::string err;
    // A file that does not exist gets a message of its own, with no line to name.
    EXPECT_FALSE(r.Load((dir.path() / "missing.rec").string(), err));
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
}
