#pragma once
// Timed inputs for headless runs, one command a line:
//   at 1.5 tap            at 2 slider 0.8        at 9 click Canvas/FailPanel/Revive
//   at 3 press 540 960    at 3.2 release          at 30 quit          # comments and blank lines
// Times are seconds on the script's own clock: the game clock, which goes on counting (unscaled) while
// a full-screen ad pauses the game, so "at 12 ad close" comes due under the ad. Commands run in the
// input step of the first frame whose clock has reached their time, in file order.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jd {

class Engine;

struct ScriptCommand {
    double at = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

class Script {
public:
    using Handler = std::function<bool(const ScriptCommand&, std::string& error)>;

    // A script is typed by hand: a file beyond this is the wrong file.
    static constexpr size_t kMaxBytes = 4u << 20;

    // Parse errors are collected (file:line: reason); good lines are kept. A file that is missing, not a
    // regular file (a FIFO, /dev/zero) or larger than kMaxBytes is not read at all: unreadable() says so.
    bool LoadFile(const std::string& path);
    bool unreadable() const { return unreadable_; }
    bool LoadText(const std::string& text, const std::string& name = "<script>");
    const std::vector<std::string>& errors() const { return errors_; }
    // The text last loaded, as it was read (a recording keeps it).
    const std::string& text() const { return text_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Verbs the app knows; an unknown verb is reported when it comes due and skipped.
    void On(std::string verb, Handler h) { handlers_[std::move(verb)] = std::move(h); }
    void Install(Engine& e);
    bool finished() const { return next_ >= commands_.size(); }
    void RunDue(double now);
    double clock() const { return clock_; }

private:
    std::vector<ScriptCommand> commands_;
    std::vector<std::string> errors_;
    std::map<std::string, Handler> handlers_;
    std::string name_, text_;
    size_t next_ = 0;
    double clock_ = 0;
    bool unreadable_ = false;
};

}  // namespace jd
