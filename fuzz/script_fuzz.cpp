// libFuzzer target: the headless script reader, and running what it kept in time order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/backend/headless/script.hpp"
#include "platform/core/log.hpp"

#ifndef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

extern "C" int JD_FUZZ_ENTRY(const uint8_t* data, size_t size) {
    static const bool quiet = (jd::Log::SetConsole(false), true);
    (void)quiet;
    jd::Script script;
    int ran = 0;
    script.On("tap", [&](const jd::ScriptCommand&, std::string&) { return ++ran > 0; });
    script.On("quit", [&](const jd::ScriptCommand& c, std::string& err) {
        err = c.args.empty() ? "" : "quit takes no arguments";
        return c.args.empty();
    });
    script.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    double last = -1;
    for (auto& c : script.commands()) {
        // Every kept time can come due, in order.
        if (!(c.at >= 0) || c.at < last || c.at > 1e300) __builtin_trap();
        last = c.at;
    }
    script.RunDue(1e308);
    if (!script.finished()) __builtin_trap();
    return 0;
}
