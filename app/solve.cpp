// `jellydash solve`: plays catalogue rows headless, each in a fresh engine and data folder, with the
// size set by the bot or held at one value, and prints one line per row. The level designer's proof
// that every row can be won and that no single size wins them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/level_objects/size_bot.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/ui/progression_handler.hpp"
#include "options.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace fs = std::filesystem;

namespace jd::app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStuckSeconds = 10.0;  // no headway for this long ends the row
// Measured from the best z so far, not from the last frame: with a best of 10, z 10.4 leaves the
// stuck clock running and 10.6 restarts it, so slow creeping still adds up to headway.
constexpr float kHeadway = 0.5f;

struct Row {
    bool race = false;
    int number = 0;  // 1-based within its list
};

struct Result {
    std::string name;
    bool won = false;
    std::string reason;
    double seconds = 0.0;
    int partsLost = 0;
};

// The value of "key":"..." in one trace line, or "".
std::string FieldOf(const std::string& line, const std::string& key) {
    // The needle holds both quotes of the key, so "path" does not match inside a longer key such
    // as "fullpath". The value must be a string and is cut at the next quote, with no unescaping.
    const std::string needle = "\"" + key + "\":\"";
    size_t at = line.find(needle);
    if (at == std::string::npos) return "";
    at += needle.size();
    size_t end = line.find('"', at);
    return end == std::string::npos ? "" : line.substr(at, end - at);
}

bool IsType(const std::string& line, const char* type) {
    return line.find(std::string("\"type\":\"") + type + "\"") != std::string::npos;
}

// Any name other than these three, "bot" included, gives -1, which stands for no fixed size.
float PolicySize(const std::string& policy) {
    if (policy == "small") return 0.05f;
    if (policy == "default") return 0.35f;
    if (policy == "big") return 1.f;
    return -1.f;
}

Result PlayRow(const Row& row, float fixedSize, double maxSeconds, const char* argv0) {
    Result r;
    // mkdtemp writes the folder name into this array, so it must be writable, and dir points into
    // it until the cleanup at the end.
    char tmpl[] = "/tmp/jellydash-solve-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        r.reason = "no temporary data folder";
        return r;
    }
    PlayerPrefs::Open(dir);
    // Cleared before capture starts, because the loop below reads the captured lines from index 0
    // and takes each as this row's.
    Trace::ClearCaptured();
    Trace::Capture(true);
    // Reseeded for each row, so its random draws do not depend on the rows played before it.
    Random::InitState(1);
    Reachability::Force(true);
    ProgressionHandler::count = row.race ? 4 : 0;
    // Both overrides are static and outlive a row. Without clearing both, the first race after the
    // normal rows would run with a level forced as well.
    LevelManager::ForcedLevelID.reset();
    LevelManager::ForcedRaceID.reset();
    if (row.race)
        LevelManager::ForcedRaceID = row.number;
    else
        LevelManager::ForcedLevelID = row.number;
    {
        // The inner scope destroys the engine before capture stops, the preferences close and the
        // data folder is deleted.
        Engine engine;
        InstallServices(engine);
        LoadContent(engine, argv0);
        AddAutoplay(engine, fixedSize);
        engine.LoadSceneNow(1);

        // A negative startedAt means the run has not begun; a negative stuckAt means it did not
        // end by getting stuck.
        double startedAt = -1.0, lastHeadwayAt = 0.0, stuckAt = -1.0;
        float bestZ = -1e9f;
        bool done = false;
        size_t seen = 0;
        // This bound ends a row whose run never begins, since the stuck and time checks are
        // skipped until startedAt is set. The 10 extra seconds leave room for the time before the
        // start.
        for (long f = 0; !done && Time::time < maxSeconds + 10.0; ++f) {
            engine.Frame(kFrame);
            GameManager* gm = GameManager::Instance.get();
            if (gm && gm->isGameStarted && startedAt < 0.0) startedAt = lastHeadwayAt = Time::time;
            const auto& lines = Trace::Captured();
            for (; seen < lines.size(); ++seen) {
                const std::string& l = lines[seen];
                if (IsType(l, "level") && r.name.empty()) r.name = fs::path(FieldOf(l, "path")).filename().string();
                if (IsType(l, "finish")) {
                    r.won = true;
                    done = true;
                }
                if (IsType(l, "death")) {
                    r.reason = FieldOf(l, "reason");
                    done = true;
                }
                // A hazard line does not end the row. It leaves a reason that a later death
                // replaces, or that the stuck message takes as its ending.
                if (IsType(l, "hazard")) {
                    const std::string what = FieldOf(l, "what");
                    if (what.find("held") != std::string::npos || what.find("stands") != std::string::npos)
                        r.reason = FieldOf(l, "kind") + " " + what;
                }
            }
            // Read ahead of the continue, so the frame that ends the run still counts; the maximum
            // keeps the peak if the count drops.
            if (gm)
                if (BlobSliceController* s = gm->blobSliceController.get())
                    r.partsLost = std::max(r.partsLost, s->SlicedCount());
            // A finish or death seen in this frame must stand, so the checks below may not
            // overwrite its reason.
            if (done || startedAt < 0.0 || !gm) continue;
            PlayerMovement* runner = gm->playerMovement.get();
            const float z = runner ? runner->transform()->position().z : 0.f;
            if (z > bestZ + kHeadway) {
                bestZ = z;
                lastHeadwayAt = Time::time;
            }
            if (Time::time - lastHeadwayAt > kStuckSeconds) {
                char at[64];
                std::snprintf(at, sizeof at, "stuck at z %.0f", z);
                r.reason = std::string(at) + (r.reason.empty() ? "" : ": " + r.reason);
                // Started at 2 s with the last headway at 14 s, a run is given up just after 24 s
                // and reported as 12 s.
                stuckAt = lastHeadwayAt;
                done = true;
            } else if (Time::time - startedAt > maxSeconds) {
                r.reason = "out of time";
                done = true;
            }
        }
        // A stuck run's time is when it stopped getting anywhere, not when the solver gave up on it.
        r.seconds = startedAt < 0.0 ? 0.0 : (stuckAt >= 0.0 ? stuckAt : Time::time) - startedAt;
        if (r.won) r.reason.clear();
        if (!r.won && r.reason.empty()) r.reason = "never started";
    }
    Trace::Capture(false);
    Trace::ClearCaptured();
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Without a captured level line the row is named by list and number, such as "race2".
    if (r.name.empty()) r.name = (row.race ? "race" : "level") + std::to_string(row.number);
    return r;
}

}  // namespace

int RunSolve(const SolveOptions& o, const char* argv0) {
    Log::SetConsole(false);
    std::vector<Row> rows;
    if (o.level) {
        rows.push_back({false, *o.level});
    } else {
        for (int i = 1; i <= 12; ++i) rows.push_back({false, i});
        for (int i = 1; i <= 3; ++i) rows.push_back({true, i});
    }
    const float fixed = PolicySize(o.policy);
    int won = 0, normalFailed = 0, normal = 0;
    std::cout << "policy " << o.policy << "\n";
    for (const Row& row : rows) {
        Result r = PlayRow(row, fixed, o.maxSeconds, argv0);
        char line[256];
        // Only the opening bracket goes through the buffer. The closing one is printed after it,
        // so a reason cut at 255 characters still ends with a bracket.
        std::snprintf(line, sizeof line, "%-8s %-6s %6.1f s  parts lost %d%s%s", r.name.c_str(),
                      r.won ? "won" : "failed", r.seconds, r.partsLost, r.won ? "" : "  (", r.won ? "" : r.reason.c_str());
        std::cout << line << (r.won ? "" : ")") << "\n" << std::flush;
        won += r.won;
        if (!row.race) {
            ++normal;
            normalFailed += !r.won;
        }
    }
    std::cout << won << " of " << rows.size() << " won; " << normalFailed << " of " << normal
              << " normal rows failed\n";
    // Only the bot is expected to win every row; with another policy, failed rows are a result and
    // the exit code stays 0.
    return o.policy == "bot" && won != int(rows.size()) ? 1 : 0;
}

}  // namespace jd::app
