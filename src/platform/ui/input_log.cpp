/*
 * Writes a run to a line-based text file as it happens and reads such a file back into memory for
 * replay. InputRecorder puts the start facts first, then for each frame its inputs, its frame line
 * and the outside answers taken while it ran, and closes with an end line. Recording::Load parses
 * the same grammar strictly, and keeps the whole frames of a file that was cut short. On replay,
 * InputEvent::Apply hands each input to the engine or gathers it in a KeyActions, which acts on
 * the UI when its own Apply runs. Writer and reader share the name table and the column helpers
 * below, so a format change has to be made on both sides.
 */
#include "platform/ui/input_log.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd {

namespace {

constexpr const char* kMagic = "jellydash-recording 2";
// Recognised only so that Load can refuse such a file with a specific reason instead of calling it
// no recording.
constexpr const char* kOldMagic = "jellydash-recording 1";
// Indexed by InputEvent::Kind: Frame writes kNames[int(kind)] and Load casts the matching index
// back to a Kind. The order must therefore follow the enum, and a renamed entry makes existing
// recordings unreadable.
constexpr const char* kNames[] = {"down", "move", "up", "cancel", "hover", "button", "key", "tap", "slider", "restart", "settings", "focus"};
constexpr int kKinds = int(sizeof kNames / sizeof kNames[0]);

// A hidden object counts as absent, so a key action cannot click a button the player does not see.
GameObject* Shown(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Shortest text that reads back as the same float or double.
std::string Exact(double v) {
    // 17 significant digits are enough for any double to read back bit for bit, and 9 for any
    // float; a replay with rounded time steps or positions could drift from the recorded run.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
std::string Exact(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Decides whether X and Y columns follow the id. Frame and Load both ask it, so a kind that
// carries a position must be listed here or the position is dropped from the file.
bool HasPoint(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    return k == K::Down || k == K::Move || k == K::Up || k == K::Hover || k == K::Tap;
}
bool HasUpDown(InputEvent::Kind k) {
    return k == InputEvent::Kind::Button || k == InputEvent::Kind::Key || k == InputEvent::Kind::Focus;
}

}  // namespace

// The added steps are clamped before the sum so that a huge count cannot overflow the int, and the
// sum is clamped again. With 900 stored, adding 5000 gives 900 + 1000 = 1900, which is kept as
// 1000.
void KeyActions::AddSteps(int steps) {
    sliderSteps = std::clamp(sliderSteps + std::clamp(steps, -kMaxSteps, kMaxSteps), -kMaxSteps, kMaxSteps);
}

// Runs the gathered actions in a fixed order: slider, restart, settings. All of them are cleared
// at the end even when nothing on screen could take them, so a request does not wait for a later
// frame.
void KeyActions::Apply() {
    if (sliderSteps != 0) {
        Slider* target = nullptr;
        for (Slider* s : FindObjectsOfType<Slider>()) {
            if (!s->IsActive()) continue;
            // An active slider of this name wins wherever it comes in the search; otherwise the
            // first active one found is used.
            if (s->gameObject()->name == "SizeSlider") {
                target = s;
                break;
            }
            if (!target) target = s;
        }
        // Interactability is checked only on the chosen slider: if it is locked, no other slider
        // moves instead. A step is 5% of the range, so 3 steps on a slider from 0 to 10 standing
        // at 4 ask for 4 + 3 * 0.05 * 10 = 5.5.
        if (target && target->IsInteractable())
            target->SetValue(target->value() + float(sliderSteps) * 0.05f * (target->maxValue - target->minValue));
    }
    if (restart)
        if (GameObject* b = Shown("RestartButton")) ui::ClickByPath(b->path());
    if (settings) {
        // The close button is looked for first, so the one action closes the settings when they
        // are open and opens them otherwise.
        GameObject* b = Shown("SettingsCloseButton");
        if (!b) b = Shown("SettingsButton");
        if (b) ui::ClickByPath(b->path());
    }
    *this = {};
}

// Pointer, mouse and key kinds are only queued here and take effect at the next Input::Update().
// Slider, restart and settings wait in `actions` until its Apply, while a focus change goes
// straight to the current engine and is skipped when there is none.
void InputEvent::Apply(KeyActions& actions) const {
    switch (kind) {
        case Kind::Down: Input::PostPointerDown(id, pos); break;
        case Kind::Move: Input::PostPointerMove(id, pos); break;
        case Kind::Up: Input::PostPointerUp(id, pos); break;
        case Kind::Cancel: Input::PostPointerCancel(id); break;
        case Kind::Hover: Input::PostMousePosition(pos); break;
        case Kind::Button: Input::PostMouseButton(id, down); break;
        case Kind::Key: Input::PostKey(KeyCode(id), down); break;
        case Kind::Tap: ui::TapAt(pos, id); break;
        case Kind::Slider: actions.AddSteps(id); break;
        case Kind::Restart: actions.restart = true; break;
        case Kind::Settings: actions.settings = true; break;
        case Kind::Focus:
            if (Engine* e = Engine::Current()) e->SetApplicationFocus(down);
            break;
    }
}

// Each call is flushed, so its text has left the process's buffer before the game goes on.
bool InputRecorder::Write(const std::string& text) {
    if (!out_) return false;
    if (std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0) return true;
    // A full disk or /dev/full: the file stops here, and nothing after it would replay.
    failure_ = Str("'", path_, "': ", std::strerror(errno ? errno : EIO));
    // Closing at the first failure turns later Add, Frame and Answer calls into no-ops, so no line
    // can follow a gap, and failure_ keeps the first reason.
    std::fclose(out_);
    out_ = nullptr;
    return false;
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& h, std::string& error) {
    // A recording still open gets its end line before its state is replaced; its failure, if any,
    // is cleared on the next line.
    Close();
    failure_.clear();
    path_ = path;
    frame_ = 0;
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        error = Str("cannot write '", path, "': ", std::strerror(errno));
        return false;
    }
    std::ostringstream o;
    o << kMagic << "\nseed " << h.seed << "\nscene " << h.scene << "\n";
    // Optional facts are left out when unset, and Load then keeps the header's default, so "not
    // given" survives the round trip.
    if (h.level) o << "level " << *h.level << "\n";
    o << "race " << (h.race ? 1 : 0) << "\nreachable " << (h.reachable ? 1 : 0) << "\nmemory " << h.memoryMb
      << "\nautoplay " << (h.autoplay ? 1 : 0) << "\nlimits " << h.maxJsonDepth << ' ' << h.maxTemplateDepth << ' '
      << h.maxObjects << "\n";
    if (h.adsFill) o << "ads-fill " << Exact(*h.adsFill) << "\n";
    if (h.adsLatency) o << "ads-latency " << Exact(*h.adsLatency) << "\n";
    if (!h.consent.empty()) o << "consent " << WriteWord(h.consent) << "\n";
    if (!h.remote.empty()) o << "remote " << WriteWord(h.remote) << "\n";
    if (!h.probe.empty()) o << "probe " << WriteWord(h.probe) << "\n";
    if (!h.scriptName.empty()) o << "script " << WriteWord(h.scriptName) << ' ' << WriteWord(h.script) << "\n";
    for (const FileHash& f : h.content) {
        // Padded to 16 digits because Load refuses any other length; the 17th byte of the buffer
        // is the terminator.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.hash));
        o << "content " << WriteWord(f.path) << ' ' << hex << "\n";
    }
    for (const PlayerPrefs::Entry& e : h.prefs) {
        o << "pref ";
        // The type tag comes before the key so that Load knows how to parse the value and restores
        // the same variant type.
        if (auto* i = std::get_if<int32_t>(&e.value)) o << "int " << WriteWord(e.key) << ' ' << *i;
        if (auto* f = std::get_if<float>(&e.value)) o << "float " << WriteWord(e.key) << ' ' << Exact(*f);
        if (auto* t = std::get_if<std::string>(&e.value)) o << "string " << WriteWord(e.key) << ' ' << WriteWord(*t);
        o << "\n";
    }
    if (!Write(o.str())) {
        error = "could not write " + failure_;
        return false;
    }
    return true;
}

void InputRecorder::Add(const InputEvent& e) {
    if (out_) pending_.push_back(e);
}

// Inputs carry the number of the frame about to run and come before its frame line, all in one
// write. A first frame with one press gives "0 down 0 100 200.5" and then "frame 0 0.015625 1080
// 1920", after which frame_ is 1.
void InputRecorder::Frame(double dt, int width, int height) {
    if (!out_) return;
    std::ostringstream o;
    for (const InputEvent& e : pending_) {
        o << frame_ << ' ' << kNames[int(e.kind)] << ' ' << e.id;
        if (HasPoint(e.kind)) o << ' ' << Exact(e.pos.x) << ' ' << Exact(e.pos.y);
        if (HasUpDown(e.kind)) o << ' ' << (e.down ? 1 : 0);
        o << '\n';
    }
    pending_.clear();
    o << "frame " << frame_ << ' ' << Exact(dt) << ' ' << width << ' ' << height << '\n';
    // Counts only frames that reached the file, so frames() is also the number of the first frame
    // missing after a failure.
    if (Write(o.str())) ++frame_;
}

// Frame has already moved the counter on, so the running frame is frame_ - 1: after frame 0 is
// written, its answers are marked 0. Answers taken before the first frame are not recorded.
void InputRecorder::Answer(const OutsideAnswer& a) {
    // The text is the rest of the line, as the source wrote it (one line, by its own encoding).
    if (out_ && frame_ > 0) Write(Str("answer ", frame_ - 1, ' ', WriteWord(a.source), ' ', a.text, '\n'));
}

bool InputRecorder::Close() {
    if (out_) {
        // A failed Write has already closed the file, so fclose is reached only after a successful
        // one. A recorder that was never opened, or is closed twice, passes through without
        // writing.
        if (Write(Str("end ", frame_, '\n')) && std::fclose(out_) != 0)
            failure_ = Str("'", path_, "': ", std::strerror(errno));
        out_ = nullptr;
    }
    pending_.clear();
    return failure_.empty();
}

bool Recording::Load(const std::string& path, std::string& error) {
    *this = {};
    std::string text, why;
    if (ReadFileText(path, kMaxBytes, text, why) != FileRead::Ok) {
        error = path + ": cannot be read: " + why;
        return false;
    }
    int n = 0;
    // Every refusal goes through here: it names the current line, empties the whole recording so
    // that no half-read state is left, and returns false for the caller to pass on.
    auto fail = [&](const std::string& reason) {
        error = path + ":" + std::to_string(n) + ": " + reason;
        *this = {};
        return false;
    };
    // A last line without its line end was cut while it was written.
    const bool partial = !text.empty() && text.back() != '\n';
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || (++n, line != kMagic)) {
        if (line == kOldMagic)
            return fail("made by an older version of the game: it does not hold the stored preferences and the content "
                        "the run started from; record the run again");
        return fail("not a recording (expected '" + std::string(kMagic) + "')");
    }
    RecordedFrame current;
    bool body = false, ended = false;
    std::string cutLine;
    while (std::getline(in, line)) {
        ++n;
        // Only an unterminated last line reaches the end of the file while being read. It is set
        // aside unparsed, since a cut number such as "19" from "1920" would still look valid.
        if (partial && in.eof()) {  // the cut line
            cutLine = line;
            break;
        }
        if (line.empty()) continue;
        if (ended) return fail("nothing may follow the end line");
        std::istringstream ss(line);
        std::string word;
        ss >> word;
        // On failure it has already set the error through `fail`, so callers just return false.
        auto readWord = [&](std::string& out, const char* what) {
            std::string w;
            if (!(ss >> w) || !ReadWord(w, out)) return fail(word + " wants " + what);
            return true;
        };
        const bool headerWord = word == "seed" || word == "scene" || word == "level" || word == "race" ||
                                word == "reachable" || word == "memory" || word == "autoplay" || word == "limits" ||
                                word == "ads-fill" || word == "ads-latency" || word == "consent" || word == "remote" ||
                                word == "probe" || word == "script" || word == "content" || word == "pref";
        // `body` is set by the first input or frame line; from there on the start facts are fixed.
        if (headerWord && body) return fail(word + " belongs before the first frame");
        if (word == "seed") {
            if (!(ss >> header.seed)) return fail("seed wants a number");
        } else if (word == "scene") {
            if (!(ss >> header.scene) || header.scene < 0 || header.scene > 1) return fail("scene wants 0 or 1");
        } else if (word == "level") {
            int v = 0;
            if (!(ss >> v) || v < 1) return fail("level wants a positive number");
            header.level = v;
        } else if (word == "race" || word == "reachable" || word == "autoplay") {
            int v = 0;
            if (!(ss >> v) || (v != 0 && v != 1)) return fail(word + " wants 0 or 1");
            (word == "race" ? header.race : word == "reachable" ? header.reachable : header.autoplay) = v == 1;
        } else if (word == "memory") {
            if (!(ss >> header.memoryMb) || header.memoryMb < 0 || header.memoryMb > (1 << 20))
                return fail("memory wants megabytes from 0 to 1048576");
        } else if (word == "limits") {
            if (!(ss >> header.maxJsonDepth >> header.maxTemplateDepth >> header.maxObjects) || header.maxJsonDepth < 0 ||
                header.maxTemplateDepth < 0)
                return fail("limits wants the JSON depth, the template depth and the object count");
        } else if (word == "ads-fill" || word == "ads-latency") {
            double v = -1;
            const double most = word == "ads-fill" ? 1.0 : 600.0;
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // as well.
            if (!(ss >> v) || !(v >= 0 && v <= most)) return fail(Str(word, " wants a number from 0 to ", most));
            (word == "ads-fill" ? header.adsFill : header.adsLatency) = v;
        } else if (word == "consent") {
            if (!readWord(header.consent, "a region")) return false;
        } else if (word == "remote") {
            if (!readWord(header.remote, "a file or an address")) return false;
        } else if (word == "probe") {
            if (!readWord(header.probe, "an address")) return false;
        } else if (word == "script") {
            if (!readWord(header.scriptName, "its name and its text") || !readWord(header.script, "its name and its text"))
                return false;
        } else if (word == "content") {
            FileHash f;
            std::string hex;
            char* end = nullptr;
            if (!readWord(f.path, "a path and a hash")) return false;
            if (!(ss >> hex) || hex.size() != 16 || (f.hash = std::strtoull(hex.c_str(), &end, 16), *end))
                return fail("content wants a path and a hash of 16 hex digits");
            header.content.push_back(std::move(f));
        } else if (word == "pref") {
            std::string kind, key, value;
            PlayerPrefs::Entry e;
            if (!(ss >> kind) || !readWord(key, "int, float or string, a key and a value")) return false;
            e.key = key;
            if (kind == "int") {
                int32_t v = 0;
                if (!(ss >> v)) return fail("pref int wants a 32-bit whole number");
                e.value = v;
            } else if (kind == "float") {
                std::string w;
                char* end = nullptr;
                // strtof also accepts the "inf" that %g prints for an infinite value. `end` stays
                // null when the word is missing, which the next line reports as an error.
                const float v = (ss >> w) ? std::strtof(w.c_str(), &end) : 0.f;
                if (!end || *end || w.empty() || std::isnan(v)) return fail("pref float wants a number");
                e.value = v;
            } else if (kind == "string") {
                if (!readWord(value, "int, float or string, a key and a value")) return false;
                e.value = value;
            } else {
                return fail("pref wants int, float or string, a key and a value");
            }
            header.prefs.push_back(std::move(e));
        } else if (word == "frame") {
            body = true;
            long f = -1;
            // Frame numbers must run 0, 1, 2 without gaps, so a lost or doubled line is noticed at
            // once. The inputs read since the previous frame line are already in `current` and
            // move into the list with it.
            if (!(ss >> f >> current.dt >> current.width >> current.height) || f != long(frames.size()) ||
                !(current.dt >= 0 && current.dt <= 1) || current.width < 1 || current.height < 1 ||
                current.width > 16384 || current.height > 16384)
                return fail("frame wants its number (in order), a time step from 0 to 1 s and the screen size");
            frames.push_back(std::move(current));
            // Starts the next frame with an empty input list; inputs that no frame line follows
            // are never added to the recording.
            current = {};
        } else if (word == "answer") {
            OutsideAnswer a;
            if (frames.empty()) return fail("an answer before the first frame");
            if (!(ss >> a.frame) || a.frame != long(frames.size()) - 1)
                return fail("answer wants the frame it was taken in (" + std::to_string(long(frames.size()) - 1) + ")");
            // Exactly one space separates the source from its text, so spaces at the start of the
            // text are kept.
            if (!readWord(a.source, "a frame, a source and its answer") || ss.get() != ' ')
                return fail("answer wants a frame, a source and its answer");
            std::getline(ss, a.text);
            answers.push_back(std::move(a));
            // Skips the check for trailing words below, because the answer's text is the rest of
            // the line and may hold spaces.
            continue;
        } else if (word == "end") {
            long f = -1;
            if (!(ss >> f) || f != long(frames.size())) return fail("end wants the number of frames");
            ended = true;
        } else {
            // Any word not matched above must be the number of the next frame, so a misspelled
            // keyword is reported here too.
            body = true;
            char* end = nullptr;
            long f = std::strtol(word.c_str(), &end, 10);
            if (word.empty() || *end || f != long(frames.size()))
                return fail("expected an input of frame " + std::to_string(frames.size()) + ", got '" + word + "'");
            std::string kind;
            ss >> kind;
            int k = 0;
            while (k < kKinds && kind != kNames[k]) ++k;
            if (k == kKinds) return fail("unknown input '" + kind + "'");
            InputEvent e;
            e.kind = InputEvent::Kind(k);
            if (!(ss >> e.id)) return fail(kind + " wants its id");
            if (HasPoint(e.kind) && !(ss >> e.pos.x >> e.pos.y)) return fail(kind + " wants X Y");
            if (HasUpDown(e.kind)) {
                int d = 0;
                if (!(ss >> d) || (d != 0 && d != 1))
                    return fail(kind + (e.kind == InputEvent::Kind::Focus ? " wants 1 (in front) or 0 (away)"
                                                                          : " wants 0 or 1 for up or down"));
                e.down = d == 1;
            }
            if (e.kind == InputEvent::Kind::Slider && (e.id < -KeyActions::kMaxSteps || e.id > KeyActions::kMaxSteps))
                return fail(Str("slider wants steps from ", -KeyActions::kMaxSteps, " to ", KeyActions::kMaxSteps));
            // InputEvent::Apply casts the id to a KeyCode without checking it, so the range has to
            // be enforced while reading.
            if (e.kind == InputEvent::Kind::Key && (e.id <= int(KeyCode::None) || e.id >= int(KeyCode::Count)))
                return fail(Str("key wants a key code from 1 to ", int(KeyCode::Count) - 1));
            if (e.kind == InputEvent::Kind::Button && (e.id < 0 || e.id > 7)) return fail("button wants 0 to 7");
            current.inputs.push_back(e);
        }
        std::string extra;
        if (ss >> extra) return fail("unexpected '" + extra + "'");
    }
    if (!ended) {
        // Cut while it was written (the run was killed, the disk was full). A cut inside an answer line
        // may have lost more answers of the last frame: that frame goes too. Any later line means they were
        // all written (a frame's answers follow its frame line, before the next frame's inputs).
        const std::string_view word = std::string_view(cutLine).substr(0, cutLine.find(' '));
        // A word of up to six letters counts when it is a beginning of "answer": a cut "ans" drops
        // the last frame, while a cut "12 mo" has the word "12" and drops nothing.
        const bool answerCut = partial && (word.size() <= 6 ? std::string_view("answer").substr(0, word.size()) == word
                                                            : word.starts_with("answer"));
        if (answerCut && !frames.empty()) {
            const int64_t last = int64_t(frames.size()) - 1;
            frames.pop_back();
            // With 10 frames read, `last` is 9: nine frames stay and the answers of frame 9 go, so
            // no answer refers to a frame that is gone.
            std::erase_if(answers, [&](const OutsideAnswer& a) { return a.frame >= last; });
        }
        if (frames.empty()) return fail("it was cut before its first frame: there is nothing to replay");
        // A cut file is still a success: Load returns true, and callers learn of the cut from this
        // text.
        cut = Str("it ends without its end line (the run was stopped or the disk was full while it was written): the ",
                  frames.size(), " frames before the cut are replayed");
    }
    return true;
}

// Walks both lists side by side, so both must be sorted by path in std::string order. Recorded a,
// b against present b, c gives "'a' is missing, 'c' was not there", with b compared by hash.
std::string Recording::ContentDiffers(const std::vector<FileHash>& files) const {
    std::vector<std::string> changes;
    size_t a = 0, b = 0;
    const auto& was = header.content;
    while (a < was.size() || b < files.size()) {
        if (b == files.size() || (a < was.size() && was[a].path < files[b].path)) {
            changes.push_back("'" + was[a++].path + "' is missing");
        } else if (a == was.size() || files[b].path < was[a].path) {
            changes.push_back("'" + files[b++].path + "' was not there");
        } else {
            if (was[a].hash != files[b].hash) changes.push_back("'" + was[a].path + "' differs");
            ++a, ++b;
        }
    }
    if (changes.empty()) return {};
    std::string out;
    // Names at most three changes and counts the rest: five changes end in "and 2 more".
    for (size_t i = 0; i < changes.size() && i < 3; ++i) out += (i ? ", " : "") + changes[i];
    if (changes.size() > 3) out += Str(" and ", changes.size() - 3, " more");
    return out;
}

}  // namespace jd
