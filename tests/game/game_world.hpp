#pragma once
// TestWorld plus what game code leans on: a fresh preference store in its own folder and the trace kept
// in memory.
#include <filesystem>
#include <string>

#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "test_world.hpp"

namespace jd::test {

class GameWorld : public TestWorld {
public:
    GameWorld() : dataDir(tempDir_.str()) {
        PlayerPrefs::Open(dataDir);
        Trace::ClearCaptured();
        Trace::Capture(true);
    }
    ~GameWorld() {
        Trace::Capture(false);
        PlayerPrefs::Close();
    }
    // Trace lines of one type.
    std::vector<std::string> TraceOf(std::string_view type) const {
        std::vector<std::string> out;
        std::string needle = "\"type\":\"" + std::string(type) + "\"";
        for (auto& l : Trace::Captured())
            if (l.find(needle) != std::string::npos) out.push_back(l);
        return out;
    }
private:
    TempDir tempDir_{"jd-game"};  // first: made before dataDir names it, removed after the store closes

public:
    std::string dataDir;
};

}  // namespace jd::test
