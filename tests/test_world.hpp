#pragma once
// A headless engine for one test: fixed 1/60 s frames, log lines captured, nothing on the console.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd::test {

// A fresh folder of its own for one test, removed (whatever is in it) when the test ends.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "jd-test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder for " + tag);
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have made it read-only; removal must still work.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class TestWorld {
public:
    explicit TestWorld(EngineOptions o = {}) : engine(o) {
        Log::SetConsole(false);
        sink_ = Log::AddSink([this](LogLevel l, std::string_view m) {
            logs.push_back(std::string(Log::LevelName(l)) + ": " + std::string(m));
        });
    }
    ~TestWorld() { Log::RemoveSink(sink_); }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    void Seconds(double s, double dt = 1.0 / 60.0) { Frames(int(s / dt + 0.5), dt); }
    GameObject* Make(std::string name, Transform* parent = nullptr) { return engine.CreateGameObject(std::move(name), parent); }
    bool Logged(std::string_view needle) const {
        for (auto& l : logs)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    std::vector<std::string> logs;

private:
    int sink_;
};

}  // namespace jd::test
