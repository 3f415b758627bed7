/*
 * Sends each log line to the console, an optional file and the registered sinks. Write filters
 * debug lines for console and file only, then hands the line to a copy of the sink list. g_mutex
 * guards the file logger and the sinks, while the console and debug switches are atomics.
 */
#include "platform/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/trace.hpp"

namespace jd::Log {

namespace {
struct SinkEntry {
    int id;
    Sink fn;
    bool allThreads;
};
std::mutex g_mutex;
std::vector<SinkEntry> g_sinks;
int g_nextId = 0;
std::atomic<bool> g_console{true};
std::atomic<bool> g_debug{false};
std::shared_ptr<spdlog::logger> g_file;
// Until MarkMainThread is called, the thread that ran static initialisation counts as main.
std::thread::id g_main = std::this_thread::get_id();
thread_local bool t_inSink = false;

// Built on first use. The _mt logger does its own locking, which Write needs because it logs here
// without g_mutex.
spdlog::logger& Console() {
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("jellydash");
        l->set_pattern("%^[%l]%$ %v");
        l->set_level(g_debug ? spdlog::level::debug : spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        default: return spdlog::level::err;
    }
}
}  // namespace

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        default: return "error";
    }
}

void MarkMainThread() { g_main = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == g_main; }

void Write(LogLevel level, std::string_view message) {
    const bool out = level != LogLevel::Debug || g_debug;
    // The message is passed as an argument, so braces in it are printed and not read as a format.
    if (g_console && out) Console().log(ToSpd(level), "{}", message);
    std::vector<SinkEntry> sinks;
    {
        std::lock_guard lk(g_mutex);
        if (g_file && out) g_file->log(ToSpd(level), "{}", message);
        // Sinks run from a copy, outside the lock, so a sink may log, add or remove sinks without
        // deadlock. A sink removed meanwhile by another thread can still get this line.
        sinks = g_sinks;
    }
    // The nested line has already reached console and file. The flag is per thread, so lines from
    // other threads still reach their sinks.
    if (t_inSink) return;  // a sink that logs must not recurse
    t_inSink = true;
    bool main = IsMainThread();
    for (auto& s : sinks)
        if (main || s.allThreads) s.fn(level, message);
    t_inSink = false;
}

int AddSink(Sink s, bool allThreads) {
    std::lock_guard lk(g_mutex);
    g_sinks.push_back({++g_nextId, std::move(s), allThreads});
    return g_nextId;
}

void RemoveSink(int id) {
    std::lock_guard lk(g_mutex);
    std::erase_if(g_sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void SetConsole(bool on) { g_console = on; }

void SetDebugOutput(bool on) {
    g_debug = on;
    // The loggers filter by level too: left at info, they would drop the debug lines that Write
    // lets through.
    Console().set_level(on ? spdlog::level::debug : spdlog::level::info);
    std::lock_guard lk(g_mutex);
    if (g_file) g_file->set_level(on ? spdlog::level::debug : spdlog::level::info);
}

bool DebugOutput() { return g_debug; }

void SetFile(const std::string& path) {
    std::lock_guard lk(g_mutex);
    try {
        // The unlocked _st logger is enough since g_file is used only under g_mutex; false appends
        // to an existing file.
        g_file = spdlog::basic_logger_st("jellydash-file", path, false);
        g_file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        g_file->set_level(g_debug ? spdlog::level::debug : spdlog::level::info);
        g_file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        g_file.reset();
        // Goes straight to the console, because Write would lock g_mutex, which is held here.
        Console().error("log: cannot write '{}': {}", path, e.what());
    }
}

}  // namespace jd::Log
