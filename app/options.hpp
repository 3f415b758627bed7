#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.hpp"

namespace jd::app {

struct Screenshot {
    double at;
    std::string file;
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
    std::vector<Screenshot> screenshots;
    std::optional<double> quitAfter;
    std::string assets;  // --assets: "" finds the folder from the executable
    content::Limits limits;
};

// Where the preference store, events.jsonl and logs live: --data, $XDG_DATA_HOME/jellydash,
// ~/.local/share/jellydash.
std::string ResolveDataDir(const std::string& fromCommandLine);
// The assets folder: --assets when given ("" with a message on stderr when it holds no
// scenes/startup.json), else the nearest one above the executable that holds scenes/startup.json, else
// the source tree's. Folders passed over are named on stderr.
std::string FindAssetsDir(const std::string& fromCommandLine, const char* argv0);

int RunGame(const Options& o, const char* argv0);
int RunValidate(const std::vector<std::string>& paths, const Options& o, const char* argv0);

}  // namespace jd::app
