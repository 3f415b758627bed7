#pragma once
// Calls into the platform side by method name, as the vendors' glue code does on a phone. On this
// machine the platform side is the engine itself; it knows the log methods of the ad layer's native
// class: "logMessage", "logWarning" and "logError", each taking the line as its one argument.
#include <string_view>

namespace jd {

struct NativeBridge {
    // Returns false, with an error logged, for a method the platform side does not have.
    static bool CallStatic(std::string_view method, std::string_view argument);
};

}  // namespace jd
