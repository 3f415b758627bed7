// Bad command lines, scripts and output files: each run ends at once with an exit code that tells a
// script what happened, and a line that tells a person why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "test_world.hpp"

namespace fs = std::filesystem;

namespace {

// `code` stays -1 when the shell could not be started or did not exit normally. Real exit codes
// run from 0 to 255, so -1 never equals a code a test expects.
struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr
};

// Runs jellydash with `args` (a shell fragment) in `dir`, at most 60 s.
Outcome Jellydash(const std::string& dir, const std::string& args) {
    // `args` goes in unquoted so that the shell splits it into words, while `dir` sits in single
    // quotes and so must not contain one itself. A run that hangs is ended by `timeout` with code
    // 124, which fails the code checks instead of blocking the suite.
    std::string cmd = "cd '" + dir + "' && timeout 60 '" JD_JELLYDASH "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads to the end of the output before `pclose`, because a child with more to say than the
    // pipe holds would otherwise block or be cut off. Appending by count keeps any zero bytes.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    int status = pclose(p);
    // `pclose` gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// GoogleTest builds a new fixture object for each test, so files written by one test do not go
// through another's `tmp`. `tmp` must stay declared before `dir`, which is initialised from it.
struct Cli : ::testing::Test {
    jd::test::TempDir tmp{"jd-cli"};
    std::string dir = tmp.str();
    // The space at the end matters, since tests append their own options directly to this string.
    std::string headless = "--headless --scene 1 --data data ";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a run reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(tmp.path() / name) << text; }
};

}  // namespace

TEST_F(Cli, BadInputEndsTheRunAtOnceWithACodeAndAReason) {
    // Opening a fifo for reading normally blocks until a writer appears, and none does here, so
    // this case also shows that the run does not wait on it.
    ASSERT_EQ(mkfifo((tmp.path() / "fifo.txt").c_str(), 0644), 0);
    fs::create_directories(tmp.path() / "empty-assets/templates");
    // 5 << 20 is 5242880 bytes, above the 4194304 that the expected message gives as the limit.
    Write("huge.txt", std::string(5u << 20, '#'));
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // Code 2 goes with input refused up front, code 1 with a trace that cannot be written.
    // /dev/full opens normally and fails only on writing, unlike the missing folder, which fails
    // on opening. 18446744073709551616 is 2^64, one more than the largest seed.
    const Case cases[] = {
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
        Outcome r = Jellydash(dir, headless + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(Cli, AScriptTimeThatIsNotANumberIsReportedAndTheRestOfTheScriptRuns) {
    // The two bad lines come before the good one, so reaching `quit` shows that reading went on
    // past them.
    Write("s.txt", "at nan tap\nat inf tap\nat 0.5 quit\n");
    Outcome r = Jellydash(dir, headless + "--script s.txt --trace t.jsonl --seconds 20");
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(tmp.path() / "t.jsonl");
    // `last` is kept apart from `line` because the `getline` that ends the loop has already erased
    // `line`.
    std::string line, last;
    int errors = 0;
    while (std::getline(in, line)) {
        errors += line.find("is not a time in seconds") != std::string::npos;
        last = line;
    }
    EXPECT_EQ(errors, 2);
    // quit came due at 0.5 s: the run did not go on to 20 s.
    EXPECT_NE(last.find("\"t\":0.5"), std::string::npos) << last;
}

TEST_F(Cli, AnotherAssetsFolderIsUsedAndValidated) {
    // Works on a copy because a level file is overwritten with a fault further down, and the
    // source tree must stay as it is.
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
        // The inner block closes the reader before the same path is opened for writing.
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = text.find("\"name\"");
    ASSERT_NE(at, std::string::npos);
    // Inserting in front of a key, with a comma at the end, keeps the JSON well formed, so the
    // only fault is the value 99.
    text.insert(at, "\"layer\": 99, ");
    std::ofstream(level) << text;
    r = Jellydash(dir, "validate mine/scenes");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("level01.json: /layer: a layer is 0 to 31"), std::string::npos) << r.output;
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
    // Each case carries its whole command line, because `solve` is a command of its own while the
    // last two need the headless options in front.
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
    for (auto [at, zMin, zMax] : {std::tuple{"0", 1.9f, 2.1f}, std::tuple{"3", 25.f, 50.f}}) {
        SCOPED_TRACE(std::string("getpos --at ") + at);
        Outcome r = Jellydash(dir, std::string("getpos --level 1 --at ") + at);
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_NE(r.output.find("{\"Path\": \"levels/level01\", \"StartingPos\": [0.000, "), std::string::npos) << r.output;
        // Takes the text after the last ", ": from "[0.000, 0.500, 2.000]" that is "2.000]", and
        // `stof` stops at the bracket and gives 2. The check above must be an ASSERT, since `stof`
        // throws on text that holds no number.
        const float z = std::stof(r.output.substr(r.output.rfind(", ") + 2));
        EXPECT_GE(z, zMin);
        EXPECT_LE(z, zMax);
    }
}
