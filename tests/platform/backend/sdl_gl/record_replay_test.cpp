// A player's window run under Xvfb (real key and mouse input through xdotool), with remote settings and
// the ad-script probe served from a local server and a level-3 player's data folder, recorded with
// --record. Its replay, headless in a fresh folder with the server gone, once alone and once under heavy
// load, writes the window's trace line for line; the player's folder is never written; a recording cut
// short replays the frames before the cut; the same recording over changed content is refused, and a
// recording that cannot be written fails the run. Run under xvfb-run (CTest does).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/player_prefs.hpp"
#include "fixtures/shell.hpp"
#include "fixtures/test_world.hpp"

namespace fs = std::filesystem;

namespace {

using jd::test::Outcome;
using jd::test::Shell;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// The trace without the lines only a window writes (its device and frame-time notes).
std::vector<std::string> Comparable(const fs::path& trace) {
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"message\":\"window: ") == std::string::npos && line.find("\"message\":\"audio: ") == std::string::npos)
            out.push_back(line);
    return out;
}

long FrameOf(const std::vector<std::string>& trace, const std::string& needle) {
    for (auto& l : trace)
        if (l.find(needle) != std::string::npos) return std::stol(l.substr(l.find("\"frame\":") + 8));
    return -1;
}

void ExpectSameLines(const std::vector<std::string>& want, const std::vector<std::string>& got, const char* what) {
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        if (want[i] != got[i]) {
            ADD_FAILURE() << what << ": line " << i + 1 << " differs\n  window: " << want[i] << "\n  replay: " << got[i];
            return;
        }
    EXPECT_EQ(want.size(), got.size()) << what;
}

// Busy processes on every core, twice over, until destroyed.
struct Load {
    std::vector<pid_t> pids;
    Load() {
        const unsigned n = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid > 0) pids.push_back(pid);
        }
    }
    ~Load() {
        for (pid_t p : pids) kill(p, SIGKILL);
        for (pid_t p : pids) waitpid(p, nullptr, 0);
    }
};

struct RecordReplay : ::testing::Test {
    jd::test::TempDir tmp{"jd-record-replay"};
    fs::path dir = tmp.path();
    std::string bin = JD_JELLYDASH;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    }
    Outcome Replay(const std::string& args) { return Shell(bin + " --headless --replay " + Quote(dir / "run.rec") + " " + args); }
};

}  // namespace

TEST_F(RecordReplay, AWindowRunReplaysLineForLineAnywhere) {
    httplib::Server http;
    http.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"AdsSettings": "{\"NextInterstitialDelay\":30,\"FirstInterstitialDelay\":4}"})", "application/json");
    });
    http.Get("/ads.js", [](const httplib::Request&, httplib::Response& res) { res.set_content("var ads = 1;", "text/javascript"); });
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { http.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    // The player is on level 3 (a fresh folder would play level 1).
    fs::path player = dir / "player";
    jd::PlayerPrefs::Open(player.string());
    jd::PlayerPrefs::SetInt("VisibleLevelId", 3);
    jd::PlayerPrefs::SetInt("LevelNo", 2);
    jd::PlayerPrefs::Close();
    // The game scene is in after the start-up's 5 s bar and its fade.
    std::ofstream(dir / "script.txt") << "at 7.5 tap\nat 7.8 tap\nat 8.5 slider 0.8\nat 11 slider 0.15\nat 13 quit\n";

    // The window, with the player's own keys, clicks and wheel besides the script.
    FILE* window = popen((bin + " --data " + Quote(player) + " --script " + Quote(dir / "script.txt") + " --remote " + base +
                          "/config --adblock-probe " + base + "/ads.js --record " + Quote(dir / "run.rec") + " --trace " +
                          Quote(dir / "window.trace") + " > " + Quote(dir / "window.out") + " 2>&1")
                             .c_str(),
                         "r");
    ASSERT_TRUE(window);
    Outcome found = Shell("timeout 20 xdotool search --sync --onlyvisible --name 'Jelly Dash' | head -n 1");
    std::string win = found.output.substr(0, found.output.find('\n'));
    if (found.code == 0 && !win.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8500));
        Shell("xdotool key --window " + win + " Up Up Up");
        Shell("xdotool mousemove --window " + win + " 270 600 click 1");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Shell("xdotool key --window " + win + " Down Down");
        Shell("xdotool click --window " + win + " 5");
    }
    const int windowStatus = pclose(window);
    http.stop();
    serving.join();
    ASSERT_TRUE(WIFEXITED(windowStatus) && WEXITSTATUS(windowStatus) == 0);

    const std::vector<std::string> shown = Comparable(dir / "window.trace");
    ASSERT_GT(shown.size(), 100u);
    const long fetched = FrameOf(shown, R"("type":"remote","kind":"fetched")");
    const long probed = FrameOf(shown, R"("type":"probe","kind":"answer")");
    ASSERT_GT(fetched, 0) << "the remote settings came";
    ASSERT_GT(probed, 0) << "the probe answered";
    EXPECT_NE(FrameOf(shown, R"(\"LVL_3\":\"_Start\")"), -1) << "the player's level 3 was played";
    std::cout << "window: " << shown.size() << " trace lines; remote settings taken in frame " << fetched
              << ", the probe's answer in frame " << probed << "\n";

    // Replayed with the server gone, in a fresh folder and in none, alone and under load.
    fs::path home = dir / "home";
    fs::create_directories(home);
    const std::string env = "HOME=" + Quote(home) + " XDG_DATA_HOME=" + Quote(home / "xdg") + " ";
    struct Case {
        const char* what;
        std::string args;
        bool loaded;
    } cases[] = {
        {"alone, in a fresh folder", "--data " + Quote(dir / "fresh") + " --trace " + Quote(dir / "alone.trace"), false},
        {"under heavy load, with no folder", "--trace " + Quote(dir / "loaded.trace"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Load> load = c.loaded ? std::make_unique<Load>() : nullptr;
        Outcome r = Shell("cd " + Quote(dir) + " && " + env + bin + " --headless --replay run.rec " + c.args);
        load.reset();
        ASSERT_EQ(r.code, 0) << r.output;
        const std::vector<std::string> replayed =
            Comparable(dir / (c.loaded ? "loaded.trace" : "alone.trace"));
        ExpectSameLines(shown, replayed, c.what);
        EXPECT_EQ(FrameOf(replayed, R"("type":"remote","kind":"fetched")"), fetched);
        std::cout << "replay " << c.what << ": " << replayed.size() << " trace lines, "
                  << (replayed == shown ? "equal to the window's" : "DIFFERENT") << "\n";
    }
    EXPECT_FALSE(fs::exists(dir / "fresh" / jd::PlayerPrefs::kFileName)) << "the replay ran on its recording's preferences";
    EXPECT_FALSE(fs::exists(home / "xdg")) << "no data folder of the player's was made or written";
    EXPECT_FALSE(fs::exists(home / ".local"));

    // Cut short, as a full disk leaves it: the frames before the cut play as they did.
    std::string whole;
    {
        std::ifstream in(dir / "run.rec", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir / "cut.rec", std::ios::binary) << whole.substr(0, whole.size() * 3 / 5);
    Outcome cut = Shell(bin + " --headless --replay " + Quote(dir / "cut.rec") + " --trace " + Quote(dir / "cut.trace"));
    ASSERT_EQ(cut.code, 0) << cut.output;
    EXPECT_NE(cut.output.find("frames before the cut are replayed"), std::string::npos) << cut.output;
    const size_t said = cut.output.find(": the ");
    ASSERT_NE(said, std::string::npos) << cut.output;
    const long kept = std::stol(cut.output.substr(said + 6));
    // The trace counts frames from 1; the last one kept also holds the lines of the run's end.
    auto before = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (std::stol(l.substr(l.find("\"frame\":") + 8)) < kept) out.push_back(l);
        return out;
    };
    const std::vector<std::string> partial = before(Comparable(dir / "cut.trace"));
    ASSERT_GT(partial.size(), 10u);
    ExpectSameLines(before(shown), partial, "the cut recording");
    std::cout << "cut recording: " << kept << " frames replayed, " << partial.size()
              << " trace lines before its last frame, equal to the window's\n";

    // The same recording over content changed by one byte: refused, with the file named.
    fs::copy(JD_SOURCE_DIR "/assets", dir / "mine", fs::copy_options::recursive);
    std::ofstream(dir / "mine/templates/levels/level01.json", std::ios::app) << "\n";
    Outcome refused = Replay("--assets " + Quote(dir / "mine"));
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.output.find("was recorded with other content than"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("('templates/levels/level01.json' differs); replay it over the content it was recorded "
                                  "with (--assets DIR)"),
              std::string::npos)
        << refused.output;
    std::cout << "over changed content: exit " << refused.code << ": " << refused.output;
}

TEST_F(RecordReplay, ARecordingThatCannotBeWrittenFailsTheRun) {
    Outcome r = Shell(bin + " --data " + Quote(dir / "d") + " --quit-after 1 --record /dev/full");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--record: could not write '/dev/full': No space left on device"), std::string::npos) << r.output;
    r = Shell(bin + " --data " + Quote(dir / "d") + " --quit-after 1 --record " + Quote(dir / "no/such/run.rec"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--record: cannot write"), std::string::npos) << r.output;
}
