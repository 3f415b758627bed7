#pragma once
// Counts what the game logs while a benchmark measures it: a benchmark of a scene that logs errors
// measures nothing. The level manager's row number (with "VSlevel" after it on a race) and "FInishLine"
// are the game's own error-level milestones and are not counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"

namespace jd::bench {

struct LogCounter {
    int errors = 0, warnings = 0;
    std::string firstError, firstWarning;
    int sink = -1;
    LogCounter() {
        Log::SetConsole(false);
        sink = Log::AddSink([this](LogLevel l, std::string_view m) {
            const size_t digits = m.find_first_not_of("0123456789");
            const bool milestone = m == "FInishLine" || digits == std::string_view::npos ||
                                   (digits > 0 && m.substr(digits) == "VSlevel");
            if (l == LogLevel::Error && !milestone && !errors++) firstError = std::string(m);
            if (l == LogLevel::Warning && !warnings++) firstWarning = std::string(m);
        });
    }
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;
    ~LogCounter() { Log::RemoveSink(sink); }
    // The counts as counters, and the first of each on stderr, so a fault shows with its text.
    void Report(benchmark::State& state, const char* what) const {
        state.counters["errors"] = errors;
        state.counters["warnings"] = warnings;
        if (errors) std::fprintf(stderr, "%s logged %d errors, the first: %s\n", what, errors, firstError.c_str());
        if (warnings) std::fprintf(stderr, "%s logged %d warnings, the first: %s\n", what, warnings, firstWarning.c_str());
    }
};

}  // namespace jd::bench
