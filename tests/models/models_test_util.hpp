#pragma once
// Shared helpers for the engine data-model tests: trace capture for one test.
#include <string>
#include <vector>

#include "platform/core/trace.hpp"

namespace jd::test {

struct TraceCapture {
    TraceCapture() {
        Trace::ClearCaptured();
        Trace::Capture(true);
    }
    ~TraceCapture() {
        Trace::Capture(false);
        Trace::ClearCaptured();
    }
    // Captured lines of this type that contain every needle.
    std::vector<std::string> Lines(std::string_view type, std::vector<std::string_view> needles = {}) const {
        std::vector<std::string> out;
        std::string key = "\"type\":\"" + std::string(type) + "\"";
        for (auto& l : Trace::Captured()) {
            if (l.find(key) == std::string::npos) continue;
            bool all = true;
            for (auto n : needles) all = all && l.find(n) != std::string::npos;
            if (all) out.push_back(l);
        }
        return out;
    }
};

}  // namespace jd::test
