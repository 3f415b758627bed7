#pragma once
// Runs an action so that an exception in it is reported, never propagated.
#include <functional>

namespace jd {

// Runs an action outside the dispatcher, reporting instead of propagating any exception.
struct SafeCallback {
    static void Execute(const std::function<void()>& action);
};

}  // namespace jd
