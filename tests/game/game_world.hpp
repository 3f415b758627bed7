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
    GameWorld() {
        dataDir = (std::filesystem::temp_directory_path() /
                   ("jd-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_)))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        PlayerPrefs::Open(dataDir);
        Trace::ClearCaptured();
        Trace::Capture(true);
    }
    ~GameWorld() {
        Trace::Capture(false);
        PlayerPrefs::Close();
        std::filesystem::remove_all(dataDir);
    }
    // Trace lines of one type.
    std::vector<std::string> TraceOf(std::string_view type) const {
        std::vector<std::string> out;
        std::string needle = "\"type\":\"" + std::string(type) + "\"";
        for (auto& l : Trace::Captured())
            if (l.find(needle) != std::string::npos) out.push_back(l);
        return out;
    }
    std::string dataDir;

private:
    static inline int counter_ = 0;
};

}  // namespace jd::test
