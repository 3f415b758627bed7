// Bad command lines, scripts and output files: each run ends at once with an exit code that tells a
// script what happened, and a line that tells a person why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "fixtures/shell.hpp"
#include "fixtures/test_world.hpp"

namespace fs = std::filesystem;

namespace {

using jd::test::Outcome;

// Runs jellydash with `args` (a shell fragment) in `dir`, at most 60 s.
Outcome Jellydash(const std::string& dir, const std::string& args) {
    // The quotes keep spaces in the two paths intact, while `args` is left bare so the shell
    // splits it into separate options. Changing folder first is what lets the tests pass short
    // names such as `fifo.txt`. A run that hangs is stopped by `timeout`, which then exits with
    // 124, a code that no test here expects.
    return jd::test::Shell("cd '" + dir + "' && timeout 60 '" JD_JELLYDASH "' " + args);
}

struct Cli : ::testing::Test {
    // Must stay above `dir`, whose initialiser reads it: members are initialised in the order they
    // are declared.
    jd::test::TempDir tmp{"jd-cli"};
    std::string dir = tmp.str();
    // Ends in a space so that a test can append its options directly. The relative `data` lands in
    // the test's own folder because `Jellydash` changes to it first.
    std::string headless = "--headless --scene 1 --data data ";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next run starts. It creates no folders: a `name` with a path needs its parent to be
    // there already.
    void Write(const std::string& name, const std::string& text) { std::ofstream(tmp.path() / name) << text; }
};

}  // namespace

TEST_F(Cli, BadInputEndsTheRunAtOnceWithACodeAndAReason) {
    // Nothing ever writes to this pipe, so a plain open for reading would block. The run has to
    // look at the file's type before opening it, or it ends in the timeout.
    ASSERT_EQ(mkfifo((tmp.path() / "fifo.txt").c_str(), 0644), 0);
    // The folder exists but has no scenes in it, so the refusal is about what is missing inside
    // rather than about the folder itself.
    fs::create_directories(tmp.path() / "empty-assets/templates");
    // 5 << 20 is 5242880 bytes, above both the 65536 allowed for remote settings and the 4194304
    // allowed for a script, so one file serves both cases.
    Write("huge.txt", std::string(5u << 20, '#'));
    // Larger than a recording may be, without the disk space: a sparse file.
    Write("huge.rec", "");
    // One byte over the limit: 256 << 20 is 268435456, the number in the expected message.
    // `resize_file` needs an existing file, hence the empty write before it.
    fs::resize_file(tmp.path() / "huge.rec", (256u << 20) + 1);
    Write("steps.rec", "jellydash-recording 2\nseed 1\n0 slider 2000000000\n0 slider 2000000000\nframe 0 0.016 540 960\n");
    Write("old.rec", "jellydash-recording 1\nseed 1\nframe 0 0.016 540 960\n");
    // A recording with no fault of its own, so the rows that use it are refused for the options
    // around it.
    Write("good.rec", "jellydash-recording 2\nseed 1\nframe 0 0.016 540 960\nend 1\n");
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    const std::string replay = "--headless --data data --replay ";  // a replay takes its scene from the recording
    // Code 2 is a refused option or input, code 1 a trace that could not be written. Some rows
    // give only the end of the message, which is enough for a substring search.
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold, and -1 would
    // wrap to the largest seed if it were converted unchecked. `/dev/full` opens normally and
    // fails on writing, while the missing folder fails on opening, so the two trace rows cover
    // different errors.
    const Case cases[] = {
        {"--ads-fill nan", 2, "--ads-fill: expected a chance from 0 to 1, got 'nan'"},
        {"--ads-fill 1.5", 2, "--ads-fill: expected a chance from 0 to 1, got '1.5'"},
        {"--ads-latency nan", 2, "--ads-latency: expected a number of seconds from 0 to 600, got 'nan'"},
        {"--ads-latency -inf", 2, "--ads-latency: expected a number of seconds from 0 to 600, got '-inf'"},
        {"--remote /dev/zero", 2, "--remote '/dev/zero': cannot read the remote settings: not a regular file"},
        {"--remote fifo.txt", 2, "--remote 'fifo.txt': cannot read the remote settings: not a regular file"},
        {"--remote huge.txt", 2, "--remote 'huge.txt': cannot read the remote settings: larger than 65536 bytes"},
        {"--remote missing.json", 2, "--remote 'missing.json': cannot read the remote settings: No such file or directory"},
        {"--max-objects 0", 2, "--max-objects: expected a whole number from 1 to 2000000, got '0'"},
        {"--max-objects 2000001", 2, "--max-objects: expected a whole number from 1 to 2000000, got '2000001'"},
        {"--max-objects 1e9", 2, "--max-objects: expected a whole number from 1 to 2000000, got '1e9'"},
        {"--replay good.rec", 2, "--replay plays a recording back headless: add --headless"},
        {replay + "/dev/zero", 2, "--replay: /dev/zero: cannot be read: not a regular file"},
        {replay + "fifo.txt", 2, "--replay: fifo.txt: cannot be read: not a regular file"},
        {replay + "huge.rec", 2, "--replay: huge.rec: cannot be read: larger than 268435456 bytes"},
        {replay + "steps.rec", 2, "--replay: steps.rec:3: slider wants steps from -1000 to 1000"},
        {replay + "old.rec", 2, "--replay: old.rec:1: made by an older version of the game"},
        {replay + "good.rec --seed 3", 2, "--seed excludes --replay"},
        {replay + "good.rec --script huge.txt", 2, "--script excludes --replay"},
        {"--seconds nan", 2, "--seconds: expected a number of seconds from 1e-06 to 1e+07, got 'nan'"},
        {"--seconds 1e308", 2, "got '1e308'"},
        {"--seconds -3", 2, "got '-3'"},
        {"--quit-after inf", 2, "--quit-after: expected a number of seconds"},
        {"--fps 0x10", 2, "--fps: expected a number of seconds from 1 to 1000, got '0x10'"},
        {"--frames 99999999999999999999", 2, "--frames: expected a whole number from 1 to 1099511627776"},
        {"--frames 12abc", 2, "got '12abc'"},
        {"--seed -1", 2, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {"--seed 18446744073709551616", 2, "got '18446744073709551616'"},
        {"--screenshot-at 1e999:x.png", 2, "--screenshot-at: expected SECONDS:FILE.png with SECONDS from 0 to 1e+07"},
        {"--screenshot-at nan:x.png", 2, "got 'nan:x.png'"},
        {"--screenshot-at treasure+soon:x.png", 2, "got 'treasure+soon:x.png'"},
        {"--screenshot-at tre-asure:x.png", 2, "(or EVENT+SECONDS:FILE.png)"},
        {"--max-template-depth 0", 2, "--max-template-depth: expected a whole number from 1 to 200"},
        {"--script /dev/zero", 2, "/dev/zero: cannot read the script: not a regular file"},
        {"--script fifo.txt", 2, "fifo.txt: cannot read the script: not a regular file"},
        {"--script huge.txt", 2, "huge.txt: cannot read the script: larger than 4194304 bytes"},
        {"--assets empty-assets", 2, "--assets 'empty-assets': no scenes/startup.json there"},
        {"--trace /dev/full --frames 3", 1, "trace: could not write '/dev/full': No space left on device"},
        {"--trace no/such/folder/t.jsonl --frames 3", 1, "trace: cannot open 'no/such/folder/t.jsonl' for writing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Rows that start with `--headless` or `--replay` run as they stand: the former bring
        // their own options without a scene, and the bare `--replay good.rec` must lack
        // `--headless` to get its message. The other rows get the common prefix.
        Outcome r = Jellydash(dir, (c.args.starts_with("--headless") || c.args.starts_with("--replay") ? "" : headless) + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(Cli, AScriptTimeThatIsNotANumberIsReportedAndTheRestOfTheScriptRuns) {
    Write("s.txt", "at nan tap\nat inf tap\nat 0.5 quit\n");
    // The 20 s are only a backstop: the script's valid last line should end the run long before.
    Outcome r = Jellydash(dir, headless + "--script s.txt --trace t.jsonl --seconds 20");
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(tmp.path() / "t.jsonl");
    std::string line, last;
    int errors = 0;
    while (std::getline(in, line)) {
        errors += line.find("is not a time in seconds") != std::string::npos;
        // The failed read that ends the loop leaves `line` empty, so the last trace line has to be
        // kept separately.
        last = line;
    }
    EXPECT_EQ(errors, 2);
    // quit came due at 0.5 s: the run did not go on to 20 s.
    EXPECT_NE(last.find("\"t\":0.5"), std::string::npos) << last;
}

TEST_F(Cli, AnotherAssetsFolderIsUsedAndValidated) {
    // Works on a copy because the test damages a level further down, and the source assets must
    // stay as they are.
    fs::copy(JD_SOURCE_DIR "/assets", tmp.path() / "mine", fs::copy_options::recursive);
    Outcome r = Jellydash(dir, headless + "--assets mine --frames 2");
    EXPECT_EQ(r.code, 0) << r.output;
    r = Jellydash(dir, "validate --assets mine mine/scenes");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("content is valid"), std::string::npos) << r.output;

    // The catalogue names a level by path; a fault in that level is found from the scenes alone.
    fs::path level = tmp.path() / "mine/templates/levels/level01.json";
    std::string text;
    {
        // The inner block closes the reader before the same file is opened again for writing.
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first name key belongs to the level's root object, which is why the expected place is
    // `/layer` with nothing before it. Inserting a whole member and its comma in front of the key
    // keeps the text valid JSON, so the range of the layer is the only fault.
    size_t at = text.find("\"name\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"layer\": 99, ");
    std::ofstream(level) << text;
    r = Jellydash(dir, "validate mine/scenes");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("level01.json: /layer: a layer is 0 to 31"), std::string::npos) << r.output;
}

// A level of a million objects of its own, under --max-objects 1000: refused by validate with the place,
// and at load the level is left out with the same line while the game goes on.
TEST_F(Cli, ALevelOfAMillionObjectsMeetsTheObjectLimit) {
    fs::copy(JD_SOURCE_DIR "/assets", tmp.path() / "mine", fs::copy_options::recursive);
    std::string level = "{\"name\": \"Level01\", \"children\": [";
    // Only the first child goes without a leading comma. No child has children of its own, so each
    // adds exactly one to the object count.
    for (int i = 0; i < 1000000; ++i) level += i ? ",{\"name\":\"o\"}" : "{\"name\":\"o\"}";
    Write("mine/templates/levels/level01.json", level + "]}");
    // The root counts as well: with children 0 to 998 it makes 1000 objects, so child 999 is the
    // first one over the limit.
    const char* says = "level01.json: /children/999: this object makes more than 1000 objects (the limit --max-objects); "
                       "this template is not built";
    Outcome r = Jellydash(dir, "validate --assets mine --max-objects 1000 mine/templates/levels/level01.json");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
    r = Jellydash(dir, headless + "--assets mine --max-objects 1000 --level 1 --frames 5");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
}

TEST_F(Cli, HelpNamesTheExitCodes) {
    Outcome r = Jellydash(dir, "--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("Exit codes: 0"), std::string::npos) << r.output;
}

// The size policies are read as they are written, and a wrong one ends the command at once with the
// reason; `getpos` plays a row and prints where the runner is, for the content scripts.
TEST_F(Cli, PoliciesAreReadAsWrittenAndGetposPrintsWhereTheRunnerIs) {
    struct Case {
        std::string args;
        const char* says;
    };
    // These rows run unchanged, so the ones that play the game carry the headless prefix
    // themselves. `random:0.5` is well formed and fails only for want of `--autoplay`; the last
    // row adds that option, so the fault in the policy itself is reached.
    const Case cases[] = {
        {"solve --level 1 --policy fixed:2", "'fixed:2': V is 2, expected a slider value from 0 to 1"},
        {"solve --level 1 --policy react:0.8,0.1", "'react:0.8,0.1': expected react:REST,TO,SECONDS"},
        {"solve --level 1 --policy alternate:0.1,0.9,0", "the seconds must be more than 0"},
        {"solve --level 1 --policy wobble", "'wobble' is no policy"},
        {headless + "--policy random:0.5", "--policy says who plays for --autoplay: add --autoplay"},
        {headless + "--autoplay --policy random:x", "'random:x': expected random:SECONDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Jellydash(dir, c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // At 0 s the runner must be within 0.1 of z 2. After 3 s the range is wide, 25 to 50, so it
    // checks that the runner has run on without fixing its exact speed.
    for (auto [at, zMin, zMax] : {std::tuple{"0", 1.9f, 2.1f}, std::tuple{"3", 25.f, 50.f}}) {
        SCOPED_TRACE(std::string("getpos --at ") + at);
        Outcome r = Jellydash(dir, std::string("getpos --level 1 --at ") + at);
        ASSERT_EQ(r.code, 0) << r.output;
        // Must hold before the next step: it guarantees that a comma and space are in the output
        // for `rfind` to find.
        ASSERT_NE(r.output.find("{\"Path\": \"levels/level01\", \"StartingPos\": [0.000, "), std::string::npos) << r.output;
        // z is the last number printed, so the text after the last comma and space starts with it,
        // and `stof` stops at the bracket: `[0.000, 0.500, 2.000]` gives 2. Printing another
        // comma-separated value after the position would break this.
        const float z = std::stof(r.output.substr(r.output.rfind(", ") + 2));
        EXPECT_GE(z, zMin);
        EXPECT_LE(z, zMax);
    }
}
