/*
 * Builds each event's JSON line in memory and writes it whole when the event is destroyed, so
 * lines stand in the order events end, not begin. The constructor starts the line, Key guards and
 * opens each field, and the destructor closes the object and sends it to the open file, the
 * captured lines or both. These outputs are shared globals; a write error is kept past Close until
 * the next Open.
 */
#include "platform/core/trace.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
FILE* g_file = nullptr;
std::string g_path;
std::string g_failure;  // the first write error of the open file
bool g_capture = false;

// Keeps the first error, since later ones often follow from it. A zero errno, possible when ferror
// reports an older failure, becomes EIO so the text is never mistaken for success.
void NoteFailure(int err) {
    if (g_failure.empty()) g_failure = std::strerror(err ? err : EIO);
}
std::vector<std::string> g_lines;
}  // namespace

namespace Trace {
bool Enabled() { return g_file || g_capture; }

bool Open(const std::string& path) {
    Close();
    g_failure.clear();
    g_file = std::fopen(path.c_str(), "wb");
    if (!g_file) {
        Log::Error(Str("trace: cannot open '", path, "' for writing: ", std::strerror(errno)));
        return false;
    }
    g_path = path;
    return true;
}
bool Close() {
    // With no file open this repeats the last file's outcome, so a second Close still reports its
    // failure.
    if (!g_file) return g_failure.empty();
    if (std::fflush(g_file) != 0 || std::ferror(g_file)) NoteFailure(errno);
    if (std::fclose(g_file) != 0) NoteFailure(errno);
    g_file = nullptr;
    return g_failure.empty();
}
std::string Failure() { return g_failure.empty() ? std::string() : Str("'", g_path, "': ", g_failure); }
void Flush() {
    if (g_file && std::fflush(g_file) != 0) NoteFailure(errno);
}
void Capture(bool on) { g_capture = on; }
const std::vector<std::string>& Captured() { return g_lines; }
void ClearCaptured() { g_lines.clear(); }

void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    // Unsigned, so bytes of 0x80 and up (UTF-8) pass through unchanged; as negative chars they
    // would fall into the control-character branch.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float v) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
}  // namespace Trace

// Decided once: an event begun while tracing is off, or off the main thread, stays silent to its
// end.
TraceEvent::TraceEvent(std::string_view type) : active_(Trace::Enabled() && Log::IsMainThread()) {
    if (!active_) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "{\"t\":%.4f,\"frame\":%lld,\"type\":", Time::time, (long long)Time::frameCount);
    line_ = buf;
    Trace::AppendEscaped(line_, type);
}

TraceEvent::~TraceEvent() {
    if (!active_) return;
    line_ += "}\n";
    if (g_file && std::fwrite(line_.data(), 1, line_.size(), g_file) != line_.size()) NoteFailure(errno);
    if (g_capture) {
        // Captured lines carry no newline; this also leaves line_ moved from, so the file write
        // must come first.
        line_.pop_back();
        g_lines.push_back(std::move(line_));
    }
}

bool TraceEvent::Key(std::string_view key) {
    const bool taken = key == "t" || key == "frame" || key == "type" ||
                       std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    if (taken) {
        // Shared by all events, so a key is reported once per process, whatever the event type.
        static std::set<std::string, std::less<>> told;
        if (told.insert(std::string(key)).second) {
            // Skips the 7 characters of "type": and cuts at the next comma, leaving the quoted
            // type, such as "sound".
            std::string_view type = std::string_view(line_).substr(line_.find("\"type\":") + 7);
            Log::Error(Str("trace: a ", type.substr(0, type.find(',')), " line sets '", key,
                           "' twice; the second value is left out"));
        }
        return false;
    }
    keys_.emplace_back(key);
    line_ += ',';
    Trace::AppendEscaped(line_, key);
    line_ += ':';
    return true;
}

TraceEvent& TraceEvent::Field(std::string_view key, std::string_view v) {
    if (active_ && Key(key)) Trace::AppendEscaped(line_, v);
    return *this;
}
TraceEvent& TraceEvent::Field(std::string_view key, bool v) {
    if (active_ && Key(key)) line_ += v ? "true" : "false";
    return *this;
}
TraceEvent& TraceEvent::Field(std::string_view key, int64_t v) {
    if (active_ && Key(key)) line_ += std::to_string(v);
    return *this;
}
TraceEvent& TraceEvent::Field(std::string_view key, float v) {
    if (active_ && Key(key)) Trace::AppendFloat(line_, v);
    return *this;
}
TraceEvent& TraceEvent::Raw(std::string_view key, std::string_view json) {
    // Goes in unescaped and unchecked: the caller must pass valid JSON without line breaks.
    if (active_ && Key(key)) line_ += json;
    return *this;
}

}  // namespace jd
