#pragma once
// Runs a shell command the way a person or a script would, for tests of whole programs: its exit code
// and everything it printed (stdout and stderr together).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace jd::test {

struct Outcome {
    int code = -1;  // -1: it did not exit normally
    std::string output;
};

inline Outcome Shell(const std::string& command) {
    Outcome r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace jd::test
