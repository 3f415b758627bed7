// `jellydash solve`: plays catalogue rows headless, each run in a fresh engine and data folder, with the
// slider moved by a policy (the bot that reads the level, or a crude player that does not), and prints
// one line per run with the reason of every failure, then a summary line per policy. The level
// designer's proof that every row can be won, that crude play loses and that no run can end standing
// still for ever.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/game/game_statics.hpp"
#include "game/game/level_manager.hpp"
#include "game/level_objects/level_gates.hpp"
#include "game/bot/size_bot.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/tutorial_point.hpp"
#include "options.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/collider.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/start_up.hpp"

namespace fs = std::filesystem;

namespace jd::app {

namespace {

// Counted in game seconds from the last headway, not from when the blob began to slow. A pause
// shorter than this leaves the policy in charge of the slider.
constexpr double kStillSeconds = 10.0;  // no headway for this long: the run is stuck, or soft-locked
// Measured from the furthest point reached, so slow creeping adds up. With the best z at 20.0,
// 20.4 is no headway, while 20.6 is and becomes the new best. Moving back never counts.
constexpr float kHeadway = 0.5f;        // world units of progress that count as moving on
constexpr double kProbeSeconds = 2.0;   // each size the solver tries on a blob that stands still
// Tried in this order, each for kProbeSeconds. Three sizes at 2 s make 6 s of trying, so a
// soft-lock is called about 16 s after the last headway. A longer list moves that verdict later
// without any other change.
constexpr float kProbeSizes[] = {0.05f, 1.f, 0.5f};
constexpr float kFellBelow = -5.f;      // a runner this far under the track has fallen off it

// Crude players, from the one who flips the slider to the one who only reacts when the blob stops.
const char* const kCrowd[] = {
    "alternate:0.1,0.9,0.5",  "alternate:0.2,0.8,0.5", "alternate:0.05,1,1", "alternate:0.1,0.7,0.3",
    "alternate:0.25,0.75,2",  "alternate:0,1,0.25",    "random:0.25",        "random:0.5",
    "random:1",               "random:2",              "react:0.8,0.1,0.5",  "react:0.9,0.1,0.3",
    "react:1,0.05,0.5",       "react:0.7,0.2,1",       "react:0.1,0.9,0.5",  "react:0.35,1,0.5",
    "react:0.5,0.05,0.5",     "react:0.2,0.8,0.3",
};

struct Row {
    bool race = false;
    int number = 0;  // 1-based within its list
    // Pads to two digits, so race 3 reads race03. The same name labels the row in the printed
    // lines, the summary and the results file.
    std::string Name() const {
        char b[16];
        std::snprintf(b, sizeof b, "%s%02d", race ? "race" : "level", number);
        return b;
    }
};

// The numeric values cross the worker pipe as plain integers (Encode, Decode), so both ends must
// agree on their order.
enum class Outcome { Won, Failed, SoftLock };

// Starts as Failed, so a run that ends without a verdict counts as lost. The reason can stay empty
// only for a won row.
struct Result {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    double seconds = 0.0;
    int partsLost = 0;
};

struct Task {
    Row row;
    SizePolicy policy;
};

// A plain text search in place of a JSON parser: it finds "key":" with no space after the colon
// and takes what stands before the next quote. From {"type":"death","reason":"cut"} the key reason
// gives cut. A missing key or a value that is a number gives an empty string.
std::string FieldOf(const std::string& line, const std::string& key) {
    const std::string needle = "\"" + key + "\":\"";
    size_t at = line.find(needle);
    if (at == std::string::npos) return "";
    at += needle.size();
    size_t end = line.find('"', at);
    return end == std::string::npos ? "" : line.substr(at, end - at);
}

// The closing quote is part of the search, so asking for "race" does not match a longer type that
// merely begins with it.
bool IsType(const std::string& line, const char* type) {
    return line.find(std::string("\"type\":\"") + type + "\"") != std::string::npos;
}

// The format must take exactly one double. The result is cut at 63 characters, which suits the
// short numbers used here.
std::string Fmt(const char* f, double a) {
    char b[64];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

// The level piece the blob is at: the last child of the level that reaches into its lane, starts at or
// before its front and is no stretch of track (the opponent's pieces and scenery such as a race's lane
// line are passed over).
std::string PieceAt(GameObject* level, const Vector3& at) {
    if (!level) return "";
    // The same margin widens the lane test sideways and the front test ahead, so a piece that only
    // the blob's edge touches still counts.
    const float reach = LevelGates::RadiusAt(1.f);
    std::string best;
    float bestZ = -1e9f;
    for (Transform* t : level->transform()->children()) {
        GameObject* g = t->gameObject();
        if (g->CompareTag("Ground")) continue;
        std::vector<Collider*> cols;
        g->GetComponentsInChildren<Collider>(cols, true);
        // A child without colliders keeps inLane false and is passed over, so this large start
        // value never reaches the comparison as a real front.
        float front = 1e9f;
        bool inLane = false;
        for (const Collider* c : cols) {
            const Bounds b = c->bounds();
            front = std::min(front, b.min().z);
            inLane = inLane || (b.max().x >= at.x - reach && b.min().x <= at.x + reach);
        }
        // Keeps the piece with the furthest front not yet ahead of the blob. With the blob at z 50
        // and a reach of 1, fronts at 30, 48 and 60 give the one at 48, since 60 lies beyond 51.
        // Equal fronts go to the later child.
        if (!inLane || front > at.z + reach || front < bestZ) continue;
        bestZ = front;
        best = g->name;
    }
    return best;
}

// Why a blob that stands still is held: a tutorial stop, else what the hazards last said.
std::string HoldReason(GameObject* level, const std::string& lastHold) {
    // The first tutorial point that has started wins over any hazard message. Without one,
    // lastHold comes back unchanged and may be empty.
    std::vector<TutorialPoint*> points;
    if (level) level->GetComponentsInChildren<TutorialPoint>(points, true);
    for (TutorialPoint* p : points)
        if (p->isTutorialStarted)
            return "the tutorial stop " + p->gameObject()->name + " halts the run until the size is " +
                   (p->tutorialTargetPos == TutorialPoint::TutorialTargetPos::Max ? "at least " : "at most ") +
                   Fmt("%.2f", p->DesiredValue);
    return lastHold;
}

// What a player looking at a soft-locked run would see.
std::string SoftLockWhy(GameManager* gm, PlayerMovement* runner, const std::string& hold) {
    // Collects the facts in a fixed order and joins them with commas. Both gm and runner are used
    // without a check, so call it only once a runner has been found; PlayRow does so after its own
    // test for one.
    std::vector<std::string> facts;
    if (runner->transform()->position().y < kFellBelow) facts.push_back("the blob fell off the track");
    facts.push_back(runner->TempStop ? "the runner is halted" : "the runner is blocked without a halt");
    ScaleController* scale = gm->scaleController.get();
    // Each link may be absent. A missing slider is reported the same way as one that is not
    // active.
    Slider* slider = scale ? scale->_ScaleSlider.get() : nullptr;
    if (!slider || !slider->gameObject()->activeInHierarchy()) facts.push_back("the slider is hidden");
    if (scale && !scale->CanScale) facts.push_back("the size is frozen");
    facts.push_back("no size frees it");
    std::string out;
    for (auto& f : facts) out += (out.empty() ? "" : ", ") + f;
    return hold.empty() ? out : out + "; last: " + hold;
}

// One row played headless as `solve` plays it: a fresh data folder, the seeded generator, the network
// online, the engine built as the app builds it, the slider in the hands of a policy.
class RowRun {
public:
    // The order matters: store and trace are ready before the engine exists, and the statics are
    // reset before the row is chosen. These settings belong to the whole process, so only one
    // RowRun may live at a time; that is why RunAll uses processes and not threads.
    RowRun(const Row& row, const SizePolicy& policy, unsigned long long seed, const char* argv0) {
        // mkdtemp writes the chosen name into this array, so it must be a writable local and not a
        // string literal. On failure dir_ stays empty, which is what ok() reports.
        char tmpl[] = "/tmp/jellydash-solve-XXXXXX";
        if (const char* d = mkdtemp(tmpl)) dir_ = d;
        if (!dir_.empty()) PlayerPrefs::Open(dir_);
        Trace::ClearCaptured();
        Trace::Capture(true);
        // Clears what an earlier run in the same process left behind. It must come before the row
        // and progression values below, so that the reset cannot undo them.
        ResetGameStatics();
        Random::InitState(seed);
        Reachability::Force(true);
        ProgressionHandler::count = row.race ? 4 : 0;
        (row.race ? LevelManager::ForcedRaceID : LevelManager::ForcedLevelID) = row.number;
        engine_ = std::make_unique<Engine>();
        StartEngine(*engine_, FindAssetsDir("", argv0));
        SizeBot* b = AddAutoplay(*engine_);
        // The policy is set before the scene loads, so the bot has it from the first frame. It
        // gets the low 32 bits of the seed.
        b->SetPolicy(policy, uint32_t(seed));
        bot_ = b;
        engine_->LoadSceneNow(1);
    }
    // The engine goes first, while trace and preferences are still open, so anything its objects
    // do as they are destroyed still finds them. The folder is removed last, and the error code
    // keeps a failed removal from throwing out of the destructor.
    ~RowRun() {
        engine_.reset();
        Trace::Capture(false);
        Trace::ClearCaptured();
        PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // A copy would remove the same folder twice and shut the shared trace and preferences under
    // the other run.
    RowRun(const RowRun&) = delete;
    RowRun& operator=(const RowRun&) = delete;

    // Callers test this before they step the engine.
    bool ok() const { return !dir_.empty(); }
    Engine& engine() { return *engine_; }
    SizeBot* bot() const { return bot_.get(); }

private:
    std::string dir_;
    std::unique_ptr<Engine> engine_;
    Ref<SizeBot> bot_;
};

// Steps the engine at a fixed rate and judges the run from two sources: the captured trace lines
// tell of finish and death, and the runner's z tells of headway. When headway stops for too long,
// the solver takes the slider from the policy to tell a stuck player from a locked level.
Result PlayRow(const Task& task, const SolveOptions& o, const char* argv0) {
    Result r;
    {
        RowRun run(task.row, task.policy, o.seed, argv0);
        if (!run.ok()) {
            r.reason = "no temporary data folder";
            return r;
        }
        Engine& engine = run.engine();
        Ref<SizeBot> botRef(run.bot());

        const double dt = 1.0 / o.fps;
        // A negative time means "not yet". Once probeFrom is set, the solver holds the slider, and
        // the verdict can only be stuck or soft-lock.
        double startedAt = -1.0, lastHeadwayAt = 0.0, probeFrom = -1.0, aiFinishedAt = -1.0, endAt = -1.0;
        float bestZ = -1e9f;
        // Index of the first trace line not yet read. It carries over from frame to frame, so each
        // captured line is handled once.
        size_t seen = 0;
        std::string lastHold, stoodAt;
        bool done = false;
        // A limit on the whole clock, 160 s for the default 150. It ends runs that never start,
        // while the limit further down counts from the start of play.
        while (!done && Time::time < o.maxSeconds + 10.0) {
            engine.Frame(dt);
            GameManager* gm = GameManager::Instance.get();
            // Headway is counted from the start of play too, so time spent before it does not look
            // like standing still.
            if (gm && gm->isGameStarted && startedAt < 0.0) startedAt = lastHeadwayAt = Time::time;
            PlayerMovement* runner = gm ? gm->playerMovement.get() : nullptr;
            LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
            GameObject* level = lm ? lm->obj.get() : nullptr;
            const Vector3 at = runner ? runner->transform()->position() : Vector3(0.f);
            const float z = at.z;
            const auto& lines = Trace::Captured();
            for (; seen < lines.size() && !done; ++seen) {
                const std::string& l = lines[seen];
                // Only the opponent's first arrival is kept. The finish below reads it, so the
                // order of these trace lines decides the race.
                if (IsType(l, "race") && FieldOf(l, "runner") == "AI" && aiFinishedAt < 0.0) aiFinishedAt = Time::time;
                if (IsType(l, "finish")) {
                    done = true;
                    if (aiFinishedAt >= 0.0) {
                        // The outcome is left at its initial Failed; only the reason is filled in.
                        r.reason = "lost the race: the opponent reached the chest " +
                                   Fmt("%.1f", Time::time - aiFinishedAt) + " s earlier";
                    } else {
                        r.outcome = Outcome::Won;
                        if (PlayerMovement* ai = gm ? gm->AIPlayerMovement.get() : nullptr; ai && task.row.race) {
                            // A lead of 1 unit or more is printed as a distance; 0.6 units reads
                            // as "by a nose".
                            const float lead = z - ai->transform()->position().z;
                            r.reason = lead >= 1.f ? "the opponent " + Fmt("%.0f", lead) + " units behind"
                                                   : std::string("by a nose: the opponent level with it");
                        }
                    }
                }
                if (IsType(l, "death")) {
                    r.reason = FieldOf(l, "reason") + " at z " + Fmt("%.0f", z);
                    const std::string piece = PieceAt(level, at);
                    if (!piece.empty()) r.reason += " (" + piece + ")";
                    done = true;
                }
                if (IsType(l, "hazard")) {
                    const std::string what = FieldOf(l, "what");
                    // Only messages about being held or standing still are remembered; other
                    // hazard lines leave the last one in place.
                    if (what.find("held") != std::string::npos || what.find("stands") != std::string::npos)
                        lastHold = FieldOf(l, "kind") + " " + what;
                }
            }
            // Keeps the highest count seen, so a later drop does not hide the loss. It stands
            // before the early exit below so that the final frame is counted too.
            if (gm)
                if (BlobSliceController* s = gm->blobSliceController.get())
                    r.partsLost = std::max(r.partsLost, s->SlicedCount());
            if (done || startedAt < 0.0 || !runner) continue;
            if (runner->transform()->position().y < kFellBelow && probeFrom < 0.0) {
                // Nothing ends a fall: the run would go on under the track for ever.
                r.outcome = Outcome::SoftLock;
                r.reason = "soft-lock at z " + Fmt("%.0f", z) + ": " + SoftLockWhy(gm, runner, lastHold);
                const std::string piece = PieceAt(level, at);
                if (!piece.empty()) r.reason += " (after " + piece + ")";
                done = true;
                continue;
            }
            // The first frame of play passes at once, because bestZ starts far below any real
            // position.
            if (z > bestZ + kHeadway) {
                bestZ = z;
                lastHeadwayAt = Time::time;
                if (probeFrom >= 0.0) done = true;  // a size freed it: stuck, not locked
                continue;
            }
            const double still = Time::time - lastHeadwayAt;
            if (probeFrom < 0.0 && still > kStillSeconds) {
                // Set back to the last headway, not to now. If the blob last advanced at 42 s,
                // probing begins just after 52 s and the run is still timed to 42 s.
                probeFrom = lastHeadwayAt;
                stoodAt = "z " + Fmt("%.0f", z);
                const std::string piece = PieceAt(level, at);
                if (!piece.empty()) stoodAt += " (" + piece + ")";
                // Asked before the solver changes the size, since a new size may release the very
                // stop that explains the hold.
                lastHold = HoldReason(level, lastHold);
            }
            if (probeFrom >= 0.0) {
                // The still time keeps growing while sizes are tried, so it also picks the size: 0
                // to 2 s gives the first, 2 to 4 s the second, 4 to 6 s the third. At 6 s turn is
                // 3, past the end of the list, and the run is a soft-lock.
                const double probing = still - kStillSeconds;
                const size_t turn = size_t(probing / kProbeSeconds);
                SizeBot* b = botRef.get();
                if (turn >= std::size(kProbeSizes)) {
                    r.outcome = Outcome::SoftLock;
                    r.reason = "soft-lock at " + stoodAt + ": " + SoftLockWhy(gm, runner, lastHold);
                    endAt = probeFrom;
                    done = true;
                } else if (b) {
                    // Set anew each frame and not withdrawn, so the policy does not get the slider
                    // back in this run.
                    b->overrideSize = kProbeSizes[turn];
                }
            } else if (Time::time - startedAt > o.maxSeconds) {
                r.reason = "out of time at z " + Fmt("%.0f", z);
                const std::string piece = PieceAt(level, at);
                if (!piece.empty()) r.reason += " (" + piece + ")";
                done = true;
            }
        }
        // Whatever happened once the solver took the slider (freed, cut, even finished) says only that
        // the policy stood still where a size would have got it on.
        if (probeFrom >= 0.0 && r.outcome != Outcome::SoftLock) {
            // Replaces even a win or a death recorded during probing, along with its reason.
            r.outcome = Outcome::Failed;
            r.reason = "stuck at " + stoodAt + (lastHold.empty() ? "" : ": " + lastHold);
            endAt = probeFrom;
        }
        // A stuck run's time is when it stopped getting anywhere, not when the solver gave up on it.
        r.seconds = startedAt < 0.0 ? 0.0 : (endAt >= 0.0 ? endAt : Time::time) - startedAt;
        // Reached when the clock limit ended the loop with no verdict; a reason already written is
        // kept.
        if (!done && r.reason.empty()) r.reason = startedAt < 0.0 ? "never started" : "out of time";
    }
    return r;
}

// One result as a line through a pipe: outcome, seconds, parts, reason (no tabs or newlines in it).
std::string Encode(const Result& r) {
    std::string reason = r.reason;
    // Tabs separate the fields and a newline ends the record, so either one inside the reason
    // would break the reading at the other end.
    std::replace(reason.begin(), reason.end(), '\t', ' ');
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    std::ostringstream s;
    s << int(r.outcome) << '\t' << r.seconds << '\t' << r.partsLost << '\t' << reason;
    return s.str();
}

// Reverses Encode. Reading numbers skips the tabs between them, get() takes the tab before the
// reason, and getline keeps the rest with its spaces. "0", "41.5", "2", "by a nose" thus becomes a
// win at 41.5 s with two parts lost.
Result Decode(const std::string& line) {
    Result r;
    std::istringstream s(line);
    int outcome = 1;
    s >> outcome >> r.seconds >> r.partsLost;
    r.outcome = Outcome(outcome);
    s.get();
    std::getline(s, r.reason);
    return r;
}

const char* OutcomeWord(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::SoftLock ? "soft-lock" : "failed"; }

std::string RowLine(const Row& row, const Result& r) {
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %-9s %6.1f s  parts lost %d", row.Name().c_str(), OutcomeWord(r.outcome),
                  r.seconds, r.partsLost);
    // The reason is added outside the fixed buffer, so a long one is not cut.
    return std::string(line) + (r.reason.empty() ? "" : "  (" + r.reason + ")");
}

// Runs every task, in `jobs` worker processes when more than one; `done` sees each result in task order.
template <class Done>
void RunAll(const std::vector<Task>& tasks, const SolveOptions& o, const char* argv0, Done done) {
    // No more workers than tasks: 8 jobs for 3 tasks become 3. An empty list gives 1, and the loop
    // below then does nothing.
    const int jobs = std::clamp(o.jobs, 1, int(std::max<size_t>(tasks.size(), 1)));
    if (jobs == 1) {
        for (size_t i = 0; i < tasks.size(); ++i) done(i, PlayRow(tasks[i], o, argv0));
        return;
    }
    // fork copies unwritten output into each child, where it could be printed a second time.
    std::cout << std::flush;
    // An fd of -1 marks a worker that has finished or never started. The buffer holds the part of
    // a line that has arrived so far.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::cerr << "solve: no pipe for worker " << k << "\n";
            // The slot stays empty and the other workers go on; this worker's tasks are reported
            // as ended early at the bottom.
            continue;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Deals tasks out in turn: with 3 jobs, worker 1 plays 1, 4, 7 and so on. No further
            // messages are needed to share out the work.
            for (size_t i = size_t(k); i < tasks.size(); i += size_t(jobs)) {
                const std::string line = std::to_string(i) + '\t' + Encode(PlayRow(tasks[i], o, argv0)) + '\n';
                // write may take only part of the line, so the rest is sent until nothing is left.
                for (size_t off = 0; off < line.size();) {
                    ssize_t n = write(fds[1], line.data() + off, line.size() - off);
                    if (n <= 0) _exit(1);
                    off += size_t(n);
                }
            }
            // Leaves without the exit handlers and buffers inherited from the parent, which must
            // run only there.
            _exit(0);
        }
        // The parent must drop its write end, or the pipe would never report its end and the loop
        // below would wait for ever. Doing so before the next fork also keeps later children from
        // inheriting it.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            std::cerr << "solve: could not start worker " << k << "\n";
            continue;
        }
        workers[size_t(k)] = {pid, fds[0], {}};
    }
    // Results that arrive ahead of their turn, by task index. next is the first index not yet
    // handed to done.
    std::map<size_t, Result> ready;
    size_t next = 0;
    for (;;) {
        // Rebuilt on each pass from the pipes still open; when none is left, all workers are
        // through.
        std::vector<pollfd> fds;
        for (auto& w : workers)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) break;
        for (auto& w : workers) {
            if (w.fd < 0) continue;
            auto it = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == w.fd; });
            // A closed pipe may show only as a hang-up with no data, so that must lead to the read
            // as well, which then returns 0 and retires the worker.
            if (it == fds.end() || !(it->revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(w.fd, buf, sizeof buf);
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                continue;
            }
            w.buffer.append(buf, size_t(n));
            // One read may bring half a line or several. Only full lines are taken out; the
            // remainder waits for the next read.
            for (size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
                const std::string line = w.buffer.substr(0, nl);
                w.buffer.erase(0, nl + 1);
                const size_t tab = line.find('\t');
                ready[std::stoul(line.substr(0, tab))] = Decode(line.substr(tab + 1));
            }
        }
        // If results come as 0, 2, 1, then 0 is passed on at once, 2 waits, and the arrival of 1
        // releases both.
        for (auto it = ready.find(next); it != ready.end(); it = ready.find(next)) {
            done(next, it->second);
            ready.erase(it);
            ++next;
        }
    }
    // Collects the ended children. Their exit status is not needed, since a missing result already
    // shows what was not played.
    for (auto& w : workers)
        if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    // A worker that died leaves its runs unplayed: say so instead of leaving holes.
    for (; next < tasks.size(); ++next) {
        Result r;
        r.reason = "the worker playing it ended early";
        // A result held back behind a hole is still used: if 4 was lost and 5 arrived, only 4 gets
        // the message.
        if (auto it = ready.find(next); it != ready.end()) r = it->second;
        done(next, r);
    }
}

}  // namespace

std::vector<std::string> ExpandPolicies(const std::vector<std::string>& given) {
    std::vector<std::string> out;
    for (const std::string& p : given) {
        if (p == "sweep") {
            // Counts in whole steps and divides, so all 101 sizes print exactly, with no rounding
            // error adding up.
            for (int i = 0; i <= 100; ++i) out.push_back("fixed:" + Fmt("%.2f", i / 100.0));
        } else if (p == "crowd") {
            out.insert(out.end(), std::begin(kCrowd), std::end(kCrowd));
        } else if (p == "small" || p == "default" || p == "big") {
            // The old names of three fixed sizes.
            out.push_back(p == "small" ? "fixed:0.05" : p == "default" ? "fixed:0.35" : "fixed:1");
        } else {
            out.push_back(p);
        }
    }
    return out;
}

int RunGetPos(const GetPosOptions& o, const char* argv0) {
    Log::SetConsole(false);
    SizePolicy policy;
    std::string error;
    if (!SizePolicy::Parse(o.policy, policy, error)) {
        std::cerr << "--policy " << error << "\n";
        return 2;
    }
    // A race wins when both are given; with neither, it is normal row 1.
    const Row row{o.race.has_value(), o.race ? *o.race : o.level.value_or(1)};
    RowRun run(row, policy, o.seed, argv0);
    if (!run.ok()) {
        std::cerr << "getpos: no temporary data folder\n";
        return 1;
    }
    double startedAt = -1.0;
    std::string ended;
    // Allows 60 s beyond the asked moment for the game to start, so a run that never does still
    // ends.
    while (Time::time < o.at + 60.0) {
        run.engine().Frame(1.0 / o.fps);
        GameManager* gm = GameManager::Instance.get();
        if (!gm) continue;
        if (gm->isGameStarted && startedAt < 0.0) startedAt = Time::time;
        const BlobSliceController* slicer = gm->blobSliceController.get();
        if (gm->isLevelComplete || (slicer && slicer->isPlayerDead)) {
            ended = gm->isLevelComplete ? "finished" : "failed";
            break;
        }
        // Counts from the start of play. With at 0 it stops on the very frame the run starts.
        if (startedAt >= 0.0 && Time::time - startedAt >= o.at) break;
    }
    GameManager* gm = GameManager::Instance.get();
    LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
    std::vector<LevelData>* rows = lm ? (row.race ? &lm->VsLevels : &lm->Levels) : nullptr;
    // The lists hang on the level manager, so the number can be checked only once the engine is
    // up. Rows are 1-based, hence the separate test for numbers below 1.
    if (!rows || row.number < 1 || size_t(row.number) > rows->size()) {
        std::cerr << "getpos: the catalogue has no " << row.Name() << "\n";
        return 1;
    }
    // A reference, because StartingPos is read from this same element after GetPos.
    LevelData& data = (*rows)[size_t(row.number - 1)];
    if (!data.GetPos()) {
        std::cerr << "getpos: no runner to take the position of\n";
        return 1;
    }
    // Only a note: the position is still printed and the exit code is 0. It goes to stderr so that
    // stdout holds nothing but the JSON line.
    if (!ended.empty())
        std::cerr << "getpos: the run " << ended << " after " << Fmt("%.1f", Time::time - startedAt)
                  << " s; the position is where it ended\n";
    const Vector3 p = data.StartingPos;
    char line[256];
    std::snprintf(line, sizeof line, "{\"Path\": \"%s\", \"StartingPos\": [%.3f, %.3f, %.3f]}", data.Path.c_str(),
                  double(p.x), double(p.y), double(p.z));
    std::cout << line << "\n";
    return 0;
}

int RunSolve(const SolveOptions& o, const char* argv0) {
    Log::SetConsole(false);
    std::vector<SizePolicy> policies;
    // Reads all policies before anything is played, so a bad one late in the list stops the
    // command at once.
    for (const std::string& text : ExpandPolicies(o.policies.empty() ? std::vector<std::string>{"bot"} : o.policies)) {
        SizePolicy p;
        std::string error;
        if (!SizePolicy::Parse(text, p, error)) {
            std::cerr << "--policy " << error << "\n";
            return 2;
        }
        policies.push_back(p);
    }
    std::vector<Row> rows;
    if (o.level) rows.push_back({false, *o.level});
    if (o.race) rows.push_back({true, *o.race});
    if (rows.empty()) {
        // With no row asked for, 12 normal rows and 3 races make 15 runs per policy.
        for (int i = 1; i <= 12; ++i) rows.push_back({false, i});
        for (int i = 1; i <= 3; ++i) rows.push_back({true, i});
    }
    std::vector<Task> tasks;
    // Tasks must stay grouped by policy, with the rows in the same order in each group; the
    // callback below finds group borders by dividing the index.
    for (const SizePolicy& p : policies)
        for (const Row& row : rows) tasks.push_back({row, p});

    std::ofstream out;
    if (!o.out.empty()) {
        // Opened before the runs, so a path that cannot be written fails early.
        out.open(o.out);
        if (!out) {
            std::cerr << "--out '" << o.out << "': cannot write there\n";
            return 1;
        }
    }
    int botLost = 0, softLocks = 0, won = 0, normalFailed = 0, normal = 0;
    std::string wonRows;
    // RunAll calls this in the parent process and in task order, so plain captured counters are
    // enough, even with several workers.
    RunAll(tasks, o, argv0, [&](size_t i, const Result& r) {
        const Task& t = tasks[i];
        // With 15 rows, task 15 opens the second policy and task 29 closes it.
        const bool first = i % rows.size() == 0, last = i % rows.size() == rows.size() - 1;
        if (first && !o.summaryOnly) std::cout << "policy " << t.policy.Name() << "\n";
        if (!o.summaryOnly || r.outcome == Outcome::SoftLock) std::cout << RowLine(t.row, r) << "\n";
        if (out) out << t.policy.Name() << '\t' << t.row.Name() << '\t' << OutcomeWord(r.outcome) << '\t' << r.seconds
                     << '\t' << r.partsLost << '\t' << r.reason << '\n';
        const bool w = r.outcome == Outcome::Won;
        won += w;
        if (w) wonRows += " " + t.row.Name();
        if (!t.row.race) {
            ++normal;
            normalFailed += !w;
        }
        softLocks += r.outcome == Outcome::SoftLock;
        // A crude player is allowed to lose, so only the other policies count here. A soft-lock
        // counts whoever was playing.
        botLost += !w && !t.policy.Crude();
        if (last) {
            std::cout << t.policy.Name() << ": " << won << " of " << rows.size() << " won; " << normalFailed << " of "
                      << normal << " normal rows failed; won:" << (wonRows.empty() ? " none" : wonRows) << "\n"
                      << std::flush;
            // These counters belong to one policy's summary. botLost and softLocks run on across
            // all of them, because they decide the exit code.
            won = normalFailed = normal = 0;
            wonRows.clear();
        }
    });
    if (policies.size() > 1) std::cout << tasks.size() << " runs, " << softLocks << " soft-locks\n";
    return botLost > 0 || softLocks > 0 ? 1 : 0;
}

}  // namespace jd::app
