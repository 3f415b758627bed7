#pragma once
// The program's command lines as values (play, solve, getpos) and the entry points app.cpp, solve.cpp and main.cpp
// share.
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "platform/ui/input_log.hpp"

namespace jd::app {

struct Screenshot {
    double at;  // game clock; after an event: seconds after it
    std::string file;
    std::string after = {};  // a trace event type, or none
};

struct Options {
    bool headless = false;
    bool demo = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    double fps = 60.0;
    std::string script;
    std::string trace;
    std::string data;
    std::optional<unsigned long long> seed;
    int scene = 0;
    std::optional<int> level;
    bool race = false;
    std::optional<int> deviceMemoryMb;
    bool offline = false;
    bool online = false;
    std::optional<double> adsFill;     // both networks' fill rate, 0..1
    std::optional<double> adsLatency;  // seconds from a load request to its answer
    std::string consent;               // eea, other, timeout or error
    std::string adblockProbe;          // the ad-blocker check's address; headless runs have none unless given
    std::string remote;                // where remote settings come from: a file or an http(s) address
    std::vector<Screenshot> screenshots;
    std::optional<double> quitAfter;
    std::string assets;  // --assets: "" finds the folder from the executable
    content::Limits limits;
    std::string record;  // --record FILE (window)
    std::string replay;  // --replay FILE (headless)
    InputRecorder* recorder = nullptr;  // the open --record file, for the window
    int windowWidth = 540;  // --window WxH
    int windowHeight = 960;
    bool autoplay = false;
    std::string policy;  // --policy for --autoplay; the bot when empty
};

struct SolveOptions {
    std::optional<int> level;           // one normal row (1-based)
    std::optional<int> race;            // one race row (1-based); all rows when neither is given
    std::vector<std::string> policies;  // as SizePolicy reads them, or sweep / crowd; bot when empty
    double fps = 50.0;                  // frames per second of game time: the game's fixed step by default
    unsigned long long seed = 1;
    double maxSeconds = 150.0;          // per run
    int jobs = 1;                       // worker processes
    std::string out;                    // a results file: policy, row, outcome, seconds, parts, reason
    bool summaryOnly = false;           // one line per policy (and every soft-lock)
};

// `jellydash getpos`: the authoring aid of the level catalogue for the content scripts.
struct GetPosOptions {
    std::optional<int> level;  // normal row N (1-based), or
    std::optional<int> race;   // race row N
    double at = 0.0;           // seconds into the run
    std::string policy = "bot";
    double fps = 50.0;
    unsigned long long seed = 1;
};

// Where the preference store, events.jsonl and logs live: --data, $XDG_DATA_HOME/jellydash,
// ~/.local/share/jellydash.
std::string ResolveDataDir(const std::string& fromCommandLine);
// The assets folder: --assets when given ("" with a message on stderr when it holds no
// scenes/startup.json), else the nearest one above the executable that holds scenes/startup.json, else
// the source tree's. Folders passed over are named on stderr.
std::string FindAssetsDir(const std::string& fromCommandLine, const char* argv0);

int RunGame(const Options& o, const char* argv0);
// The browser (web_run.cpp): keeps the options for RunGame, which the page calls once main has returned.
int KeepForBrowser(const Options& o, const char* argv0);
// Plays catalogue rows headless under size policies; one line per run and a summary per policy; exit 1
// when a bot run fails or any run is a soft-lock, 2 for a policy it cannot read.
int RunSolve(const SolveOptions& o, const char* argv0);
// Plays a row headless for `at` seconds of the run, then has the catalogue row take the runner's position
// (LevelData::GetPos) and prints the row's path and StartingPos as one JSON line; exit 1 without a row.
int RunGetPos(const GetPosOptions& o, const char* argv0);
// "sweep" as fixed:0.00 to fixed:1.00, "crowd" as the list of crude players; the rest as given.
std::vector<std::string> ExpandPolicies(const std::vector<std::string>& given);
int RunValidate(const std::vector<std::string>& paths, const Options& o, const char* argv0);
// Builds the hazard and level templates among `paths` and reports what their level objects find wrong
// with their values (file: object (Type): problem); returns how many problems.
int CheckLevelContent(const std::vector<std::string>& paths);

}  // namespace jd::app
