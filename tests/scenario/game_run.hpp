#pragma once
// One headless run of the real game (the jellydash program) in a data folder of its own; the trace comes
// back parsed. Used by the scenario tests and the kill-point tests.
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "test_world.hpp"

namespace jd::test {

struct GameRun {
    TempDir tmp;
    std::filesystem::path dir = tmp.path();
    std::vector<nlohmann::json> trace;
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
        std::string cmd = env + " " + std::string(JELLYDASH_BIN) + " --headless --seed " + std::to_string(seed) + " --data " +
                          (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() + " " + args +
                          " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        // The shell reports a child killed by a signal as 128 + the signal.
        killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                 (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        trace.clear();
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) trace.push_back(std::move(j));  // a killed run may end inside a line
        }
    }
    std::vector<nlohmann::json> Of(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    std::string Raw() const {
        std::ifstream in(dir / "trace.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace jd::test
