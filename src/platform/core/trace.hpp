#pragma once
// The trace: one JSON object per line with "t" (game clock), "frame", "type" and the event's fields.
// Nothing from the wall clock enters it, so a seed and a script reproduce it byte for byte. Every line
// is valid JSON with unique keys: a field whose key the line already has is a programming error, logged
// once per key and left out of the line.
//
//   TraceEvent("sound").Field("name", "Win");   // written when the temporary goes out of scope
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jd {

class TraceEvent {
public:
    explicit TraceEvent(std::string_view type);
    ~TraceEvent();
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;

    TraceEvent& Field(std::string_view key, std::string_view v);
    TraceEvent& Field(std::string_view key, const char* v) { return Field(key, std::string_view(v)); }
    TraceEvent& Field(std::string_view key, const std::string& v) { return Field(key, std::string_view(v)); }
    TraceEvent& Field(std::string_view key, bool v);
    TraceEvent& Field(std::string_view key, int v) { return Field(key, int64_t(v)); }
    TraceEvent& Field(std::string_view key, int64_t v);
    TraceEvent& Field(std::string_view key, float v);
    TraceEvent& Field(std::string_view key, double v) { return Field(key, float(v)); }
    // A value that is already JSON text (an object or array).
    TraceEvent& Raw(std::string_view key, std::string_view json);

private:
    // False (and the field is left out) for a key the line already has.
    bool Key(std::string_view key);
    bool active_;
    std::string line_;
    std::vector<std::string> keys_;
};

namespace Trace {
bool Enabled();
// Writes to a file (truncated). Returns false with a logged error when it cannot be opened.
bool Open(const std::string& path);
// False when any line of the file could not be written (a full disk, /dev/full): the trace is incomplete.
bool Close();
// What went wrong writing the last opened file ("" when nothing did).
std::string Failure();
// Keeps lines in memory as well (tests read them).
void Capture(bool on);
const std::vector<std::string>& Captured();
void ClearCaptured();
void Flush();
// JSON string escaping, shared with other writers of JSON lines.
void AppendEscaped(std::string& out, std::string_view s);
void AppendFloat(std::string& out, float v);
}  // namespace Trace

}  // namespace jd
