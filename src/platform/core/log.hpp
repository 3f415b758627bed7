#pragma once
// Levelled logging. Lines go to the console/log file (spdlog, behind this header) and to every sink
// (the trace adds one). Safe from any thread; sinks see only main-thread lines unless they ask.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace jd {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
inline void Info(std::string_view m) { Write(LogLevel::Info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::Error, m); }

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink s, bool allThreads = false);
void RemoveSink(int id);
// Console output off (benchmarks, quiet tests); sinks still see every line.
void SetConsole(bool on);
// Whether debug lines are written to the console and the log file (off by default; the ad layer's
// "UseLogs" switches it). Sinks see them either way.
void SetDebugOutput(bool on);
bool DebugOutput();
// Also write to this file (the data folder's log).
void SetFile(const std::string& path);
void MarkMainThread();
bool IsMainThread();
const char* LevelName(LogLevel l);
}  // namespace Log

// Concatenate anything streamable: Str("level ", 3, " of ", n).
template <class... A>
std::string Str(const A&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
}

}  // namespace jd
