#pragma once
// One headless run of the real game program in a fresh data folder, its trace read back line by line
// with a strict JSON reader (a line that is not valid JSON, or holds a key twice, fails the test; only a
// killed run may end inside its last line), and what every scenario asks of the full-screen ads: where
// they were on screen, and that the game stood still under each. Used by the scenario and kill-point tests.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "strict_json.hpp"
#include "test_world.hpp"

namespace jd::test {

struct GameRun {
    using json = nlohmann::json;
    TempDir tmp;
    std::filesystem::path dir = tmp.path();
    std::vector<json> trace;
    int exitCode = -1;
    bool killed = false;  // ended by SIGKILL
    std::string env;      // "NAME=value ..." put before the command
    unsigned seed = 5;

    explicit GameRun(const std::string& name) : tmp("jd-scenario-" + name) {
        std::filesystem::create_directories(dir / "data");
    }

    void Script(const std::string& text) { std::ofstream(dir / "script.txt") << text; }
    std::string ScriptPath() const { return (dir / "script.txt").string(); }

    void Play(const std::string& args) {
        std::string cmd = env + " " + std::string(JELLYDASH_BIN) + " --headless --seed " + std::to_string(seed) +
                          " --data " + (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() + " " +
                          args + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The shell reports a child killed by a signal as 128 + the signal.
        killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                 (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        trace.clear();
        std::ifstream in(dir / "trace.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
        for (size_t n = 0; n < lines.size(); ++n) {
            std::string problem;
            json j = ParseStrict(lines[n], problem);
            if (!problem.empty()) {
                if (!(killed && n + 1 == lines.size()))
                    ADD_FAILURE() << "trace line " << n + 1 << ": " << problem << ": " << lines[n];
                continue;
            }
            trace.push_back(std::move(j));
        }
    }
    std::vector<json> Of(const std::string& type) const {
        std::vector<json> out;
        for (auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    std::string Raw() const { return File(dir / "trace.jsonl"); }
    std::string Output() const { return File(dir / "out.txt"); }
    static std::string File(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // A full-screen ad on screen: the frame a network showed it and the frame it closed (-1: never).
    struct AdSpan {
        std::string format;
        int shownFrame = 0, closedFrame = -1;
        double t = 0;  // the game clock when it came
    };
    std::vector<AdSpan> FullScreenAds() const {
        std::vector<AdSpan> out;
        for (auto& e : Of("ad")) {
            if (!e.contains("client")) continue;
            if (e["kind"] == "show") out.push_back({e["format"], e["frame"].get<int>(), -1, e["t"].get<double>()});
            if (e["kind"] == "close" && !out.empty() && out.back().closedFrame < 0) out.back().closedFrame = e["frame"].get<int>();
        }
        return out;
    }
    // The placements of the ads the networks really showed, in order ("shown" requests).
    std::vector<std::string> ShownPlacements() const {
        std::vector<std::string> out;
        for (auto& e : Of("ad"))
            if (e.contains("placement") && e["shown"] == true && (e["format"] == "interstitial" || e["format"] == "rewarded"))
                out.push_back(e["format"].get<std::string>() + ":" + e["placement"].get<std::string>());
        return out;
    }
    // The "Placements" analytics events, as format:placement.
    std::vector<std::string> ReportedPlacements() const {
        std::vector<std::string> out;
        for (auto& e : Of("analytics")) {
            if (!e.contains("name") || e["name"] != "Placements") continue;
            const json params = json::parse(e["params"].get<std::string>());
            for (auto& [format, placement] : params.items()) {
                std::string f = format;
                for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
                out.push_back(f + ":" + placement.get<std::string>());
            }
        }
        return out;
    }

    // Under every full-screen ad the game stands still, whatever the number of frames it is up: the game
    // clock of every line is the one it came at, nothing of the game happens (no runner sample, fade,
    // load, sound, cut, panel), and the runner is where it was: its first sample after the ad is no
    // farther from its last one before than the game time between them allows.
    void ExpectTheGameStoodStillUnderEveryAd() const {
        static const std::vector<std::string> kGameEvents = {"runner", "fade", "scene_loaded", "scene_reload", "level", "sound",
                                                             "cut", "death", "finish", "fail_panel", "particle", "haptic",
                                                             "hazard", "anim", "worn"};
        for (const AdSpan& ad : FullScreenAds()) {
            SCOPED_TRACE(testing::Message() << ad.format << " shown at frame " << ad.shownFrame);
            ASSERT_GT(ad.closedFrame, ad.shownFrame) << "the ad closed";
            const json* before = nullptr;
            const json* after = nullptr;
            for (auto& e : trace) {
                const int f = e["frame"].get<int>();
                if (e["type"] == "runner") {
                    if (f <= ad.shownFrame) before = &e;
                    if (f > ad.closedFrame && !after) after = &e;
                }
                if (f <= ad.shownFrame || f > ad.closedFrame) continue;
                EXPECT_DOUBLE_EQ(e["t"].get<double>(), ad.t) << e.dump();
                if (f < ad.closedFrame) {
                    for (auto& type : kGameEvents) EXPECT_NE(e["type"], type) << e.dump();
                }
            }
            if (!before || !after) continue;
            const double dt = after->at("t").get<double>() - before->at("t").get<double>();
            EXPECT_LT(dt, 0.5) << "the samples around the ad are a few game frames apart";
            const double moved = std::abs(after->at("z").get<double>() - before->at("z").get<double>());
            EXPECT_LE(moved, 25.0 * dt + 1e-3) << "the runner moved " << moved << " in " << dt << " s of game time";
        }
    }
};

// Taps twice after every load and keeps tapping: the first start input of a load is swallowed, later
// ones while running change nothing.
inline std::string TapEvery(double period, double until) {
    std::string s;
    for (double t = 0.5; t < until; t += period) s += "at " + std::to_string(t) + " tap\n";
    return s + "at " + std::to_string(until) + " quit\n";
}

}  // namespace jd::test
