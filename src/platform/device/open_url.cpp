#include "platform/device/open_url.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

extern char** environ;

namespace jd {

namespace {

OpenURL::Launcher g_launcher;
constexpr size_t kMaxLength = 8192;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string OpenURL::Problem(std::string_view a) {
    if (a.empty()) return "the address is empty";
    if (a.size() > kMaxLength) return Str("the address is longer than ", kMaxLength, " characters");
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return "the address holds white space or control characters";
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(a, scheme)) {
            std::string_view rest = a.substr(scheme.size());
            if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return "the address names no host";
            return {};
        }
    if (StartsWithNoCase(a, "mailto:")) return a.size() > 7 ? std::string() : "the address names no recipient";
    return "only http, https and mailto addresses are opened";
}

bool OpenURL::Open(std::string_view address) {
    std::string a(address);
    std::string problem = Problem(address);
    if (!problem.empty()) {
        TraceEvent("open_url").Field("url", a).Field("result", "refused");
        Log::Error(Str("open url: refused '", a, "': ", problem));
        return false;
    }
    bool ok = false;
    try {
        ok = g_launcher ? g_launcher(a) : SpawnXdgOpen(a);
    } catch (const std::exception& e) {
        Log::Error(Str("open url: cannot open '", a, "': ", e.what()));
    }
    TraceEvent("open_url").Field("url", a).Field("result", ok ? "opened" : "failed");
    if (ok) Log::Info(Str("open url: ", a));
    return ok;
}

void OpenURL::SetLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

bool OpenURL::SpawnXdgOpen(const std::string& address) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; the browser build's launcher opens a tab (backend/web).
    Log::Error(Str("open url: no launcher for '", address, "' in the browser"));
    return false;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);  // never reads the game's input
    char name[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {name, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(Str("open url: cannot start xdg-open for '", address, "': ", std::strerror(rc)));
        return false;
    }
    // The handler may run for as long as the browser does; wait for it away from the game.
    std::thread([pid, address] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::Warning(Str("open url: xdg-open could not open '", address, "' (status ", status, ")"));
    }).detach();
    return true;
#endif
}

}  // namespace jd
