/*
 * Turns script text into a list of commands sorted by time, then runs the due ones in the engine's
 * input phase through the handler registered for each verb. The position in the list only moves
 * forward, so a command runs once. It is an index into the sorted list, so load all text before
 * the first command runs.
 */
#include "platform/backend/headless/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace jd {

bool Script::LoadFile(const std::string& path) {
    std::string text, why;
    if (ReadFileText(path, kMaxBytes, text, why) != FileRead::Ok) {
        errors_.push_back(path + ": cannot read the script: " + why);
        unreadable_ = true;
        return false;
    }
    return LoadText(text, path);
}

bool Script::LoadText(const std::string& text, const std::string& name) {
    name_ = name;
    text_ = text;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Errors add up over several loads, so success means that this load added none.
    size_t before = errors_.size();
    while (std::getline(in, line)) {
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) { errors_.push_back(Str(name, ":", n, ": ", why)); };
        if (words[0] != "at" || words.size() < 3) {
            fail("expected 'at SECONDS COMMAND [ARGS]'");
            continue;
        }
        double t = 0;
        const char* b = words[1].data();
        // The whole word must be used up: "1.5s" parses as 1.5 but stops at the "s" and is
        // refused.
        auto r = std::from_chars(b, b + words[1].size(), t);
        // nan would never come due and hold back every later line; inf would never run.
        if (r.ec != std::errc() || r.ptr != b + words[1].size() || !std::isfinite(t) || t < 0) {
            fail("'" + words[1] + "' is not a time in seconds");
            continue;
        }
        ScriptCommand c;
        c.at = t;
        c.verb = words[2];
        c.args.assign(words.begin() + 3, words.end());
        c.line = n;
        commands_.push_back(std::move(c));
    }
    // Stable, so commands with equal times keep their file order.
    std::stable_sort(commands_.begin(), commands_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return errors_.size() == before;
}

void Script::Install(Engine& e) {
    clock_ = Time::time;
    // The callback keeps this script and the engine by address, so both must outlive its use.
    e.AddSystem(Phase::Input, [this, &e] {
        clock_ += e.gamePaused() ? Time::unscaledDeltaTime : Time::deltaTime;
        RunDue(clock_);
    });
}

void Script::RunDue(double now) {
    // The small margin absorbs rounding in the summed clock: ten steps of 0.1 give just under 1,
    // and a command at 1 still runs then.
    while (next_ < commands_.size() && commands_[next_].at <= now + 1e-9) {
        // Advancing before the call means a failed command is not retried. The reference points
        // into the list, so a handler must not load more text.
        const ScriptCommand& c = commands_[next_++];
        std::string args;
        for (auto& a : c.args) args += (args.empty() ? "" : " ") + a;
        TraceEvent("script").Field("line", c.line).Field("command", c.verb).Field("args", args);
        auto h = handlers_.find(c.verb);
        std::string error;
        if (h == handlers_.end())
            error = "unknown command '" + c.verb + "'";
        else if (!h->second(c, error) && error.empty())
            error = "command failed";
        // A handler that returns true but fills in an error is logged too.
        if (!error.empty()) Log::Error(Str(name_, ":", c.line, ": ", error));
    }
}

}  // namespace jd
