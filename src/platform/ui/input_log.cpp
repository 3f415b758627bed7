/*
 * Writes a run's input to a text file, reads it back and feeds it to the engine. InputRecorder
 * collects events through Add and writes them out when Frame closes the frame they belong to;
 * Recording::Load rebuilds the same groups, checking each line. InputEvent::Apply then posts an
 * event to Input or the UI, or gathers it in a KeyActions, whose own Apply acts on the shown
 * widgets. Open has to succeed before Add and Frame have an effect.
 */
#include "platform/ui/input_log.hpp"

#include <cstdio>
#include <sstream>

#include "platform/core/game_object.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd {

namespace {

constexpr const char* kMagic = "jellydash-recording 1";
// Indexed by InputEvent::Kind for writing and searched for the index when reading, so the order
// must match the enum. Renaming an entry makes existing recordings unreadable.
constexpr const char* kNames[] = {"down", "move", "up", "cancel", "hover", "button", "key", "tap", "slider", "restart", "settings"};
constexpr int kKinds = int(sizeof kNames / sizeof kNames[0]);

// An object that exists but is hidden counts as not there.
GameObject* Shown(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Shortest text that reads back as the same float or double.
std::string Exact(double v) {
    // 17 significant digits are enough for a double to survive the trip through text, and 9 for a
    // float. Fewer could change a time step or position slightly and let a replay drift from its
    // recording.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
std::string Exact(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

}  // namespace

// Runs the slider, restart and settings actions in that fixed order, whatever order they were
// requested in, then resets the struct so that a second call does nothing.
void KeyActions::Apply() {
    if (sliderSteps != 0) {
        Slider* target = nullptr;
        for (Slider* s : FindObjectsOfType<Slider>()) {
            if (!s->IsActive()) continue;
            if (s->gameObject()->name == "SizeSlider") {
                target = s;
                break;
            }
            // The first active slider is the fallback; the search goes on because one named
            // "SizeSlider" takes precedence.
            if (!target) target = s;
        }
        // Each step is a twentieth of the range: on a slider from 0 to 2, three steps add 3 * 0.05
        // * 2 = 0.3. The sign of the count gives the direction.
        if (target && target->IsInteractable())
            target->SetValue(target->value() + float(sliderSteps) * 0.05f * (target->maxValue - target->minValue));
    }
    if (restart)
        if (GameObject* b = Shown("RestartButton")) ui::ClickByPath(b->path());
    if (settings) {
        GameObject* b = Shown("SettingsCloseButton");
        // The close button is tried first, so one action toggles the panel: it closes settings
        // when that button is shown and opens them otherwise.
        if (!b) b = Shown("SettingsButton");
        if (b) ui::ClickByPath(b->path());
    }
    *this = {};
}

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
        // Steps add up until the actions are applied, so 1, 1 and -1 make one step; repeated
        // restart or settings requests collapse into one.
        case Kind::Slider: actions.sliderSteps += id; break;
        case Kind::Restart: actions.restart = true; break;
        case Kind::Settings: actions.settings = true; break;
    }
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& h, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write '" + path + "'";
        return false;
    }
    out_ << kMagic << "\nseed " << h.seed << "\nscene " << h.scene << "\n";
    // The line is left out when no level was set, and Load then leaves the optional empty.
    if (h.level) out_ << "level " << *h.level << "\n";
    out_ << "race " << (h.race ? 1 : 0) << "\nreachable " << (h.reachable ? 1 : 0) << "\nmemory " << h.memoryMb << "\n";
    out_.flush();
    frame_ = 0;
    return true;
}

void InputRecorder::Add(const InputEvent& e) {
    // Events that arrive while no file is open are dropped, so they cannot leak into a later
    // recording.
    if (out_.is_open()) pending_.push_back(e);
}

// Inputs go out ahead of the frame line that closes them, under the same number: "0 key 1 1" is
// followed by "frame 0 0.5 1080 1920". Load depends on this order.
void InputRecorder::Frame(double dt, int width, int height) {
    if (!out_.is_open()) return;
    for (const InputEvent& e : pending_) {
        out_ << frame_ << ' ' << kNames[int(e.kind)] << ' ' << e.id;
        if (e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move || e.kind == InputEvent::Kind::Up ||
            e.kind == InputEvent::Kind::Hover || e.kind == InputEvent::Kind::Tap)
            out_ << ' ' << Exact(e.pos.x) << ' ' << Exact(e.pos.y);
        if (e.kind == InputEvent::Kind::Button || e.kind == InputEvent::Kind::Key) out_ << ' ' << (e.down ? 1 : 0);
        out_ << '\n';
    }
    pending_.clear();
    out_ << "frame " << frame_ << ' ' << Exact(dt) << ' ' << width << ' ' << height << '\n';
    out_.flush();
    ++frame_;
}

void InputRecorder::Close() {
    if (out_.is_open()) out_.close();
    // Events added since the last Frame belong to no frame and are discarded.
    pending_.clear();
}

bool Recording::Load(const std::string& path, std::string& error) {
    *this = {};
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int n = 0;
    // Reads the line counter by reference, so the message names the current line. It also empties
    // the recording, so a caller never sees a half-loaded one.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(n) + ": " + why;
        *this = {};
        return false;
    };
    if (!std::getline(in, line) || (++n, line != kMagic)) return fail("not a recording (expected '" + std::string(kMagic) + "')");
    RecordedFrame current;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        std::istringstream ss(line);
        std::string word;
        ss >> word;
        if (word == "seed") {
            if (!(ss >> header.seed)) return fail("seed wants a number");
        } else if (word == "scene") {
            if (!(ss >> header.scene) || header.scene < 0 || header.scene > 1) return fail("scene wants 0 or 1");
        } else if (word == "level") {
            int v = 0;
            if (!(ss >> v) || v < 1) return fail("level wants a positive number");
            header.level = v;
        } else if (word == "race" || word == "reachable") {
            int v = 0;
            if (!(ss >> v) || (v != 0 && v != 1)) return fail(word + " wants 0 or 1");
            (word == "race" ? header.race : header.reachable) = v == 1;
        } else if (word == "memory") {
            if (!(ss >> header.memoryMb) || header.memoryMb < 0) return fail("memory wants megabytes");
        } else if (word == "frame") {
            long f = -1;
            // Frame numbers must run 0, 1, 2 without gaps, so a lost or repeated line is caught.
            // The time step test is a negated range because NaN would slip past separate "too
            // small" and "too large" tests.
            if (!(ss >> f >> current.dt >> current.width >> current.height) || f != long(frames.size()) ||
                !(current.dt >= 0 && current.dt <= 1) || current.width < 1 || current.height < 1)
                return fail("frame wants its number (in order), a time step from 0 to 1 s and the screen size");
            frames.push_back(std::move(current));
            // The moved-from frame is reset so the next one starts with no inputs.
            current = {};
        } else {
            char* end = nullptr;
            long f = std::strtol(word.c_str(), &end, 10);
            // The whole word must be a number, so "12x" fails, and it must equal the count of
            // frames closed so far: after frames 0 and 1, inputs have to say 2.
            if (word.empty() || *end || f != long(frames.size())) return fail("expected an input of frame " + std::to_string(frames.size()) + ", got '" + word + "'");
            std::string kind;
            ss >> kind;
            int k = 0;
            while (k < kKinds && kind != kNames[k]) ++k;
            if (k == kKinds) return fail("unknown input '" + kind + "'");
            InputEvent e;
            e.kind = InputEvent::Kind(k);
            // The recorder writes an id for each kind, even where it has no use, as with restart,
            // so it is required here too.
            if (!(ss >> e.id)) return fail(kind + " wants its id");
            if (e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move || e.kind == InputEvent::Kind::Up ||
                e.kind == InputEvent::Kind::Hover || e.kind == InputEvent::Kind::Tap)
                if (!(ss >> e.pos.x >> e.pos.y)) return fail(kind + " wants X Y");
            if (e.kind == InputEvent::Kind::Button || e.kind == InputEvent::Kind::Key) {
                int d = 0;
                if (!(ss >> d) || (d != 0 && d != 1)) return fail(kind + " wants 0 or 1 for up or down");
                e.down = d == 1;
            }
            current.inputs.push_back(e);
        }
        std::string extra;
        // Leftover words mean the line was misread or damaged, so they are refused rather than
        // skipped.
        if (ss >> extra) return fail("unexpected '" + extra + "'");
    }
    // Inputs after the last frame line are still in the unfinished frame and are dropped with it.
    // Header lines that were absent keep their default values.
    return true;
}

}  // namespace jd
