#pragma once
#include <functional>

namespace jd {

// Runs an action outside the dispatcher, reporting instead of propagating any exception.
struct SafeCallback {
    static void Execute(const std::function<void()>& action);
};

}  // namespace jd
