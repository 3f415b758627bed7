#include "platform/device/open_url.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace jd {

namespace {

// While this is empty, Launch falls back to SpawnXdgOpen.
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
    // Bytes are read as unsigned, so the UTF-8 bytes from 0x80 up pass; as negative chars they
    // would count as control characters.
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

namespace {
bool Refuse(const std::string& what, const std::string& problem) {
    TraceEvent("open_url").Field("url", what).Field("result", "refused");
    Log::Error(Str("open url: refused '", what, "': ", problem));
    return false;
}

// An address that passed its checks goes to the handler.
bool Launch(const std::string& a) {
    // Stays false when the launcher throws, so the trace event is still written, with "failed".
    bool ok = false;
    try {
        ok = g_launcher ? g_launcher(a) : OpenURL::SpawnXdgOpen(a);
    } catch (const std::exception& e) {
        Log::Error(Str("open url: cannot open '", a, "': ", e.what()));
    }
    TraceEvent("open_url").Field("url", a).Field("result", ok ? "opened" : "failed");
    if (ok) Log::Info(Str("open url: ", a));
    return ok;
}
}  // namespace

bool OpenURL::Open(std::string_view address) {
    std::string a(address);
    std::string problem = Problem(address);
    return problem.empty() ? Launch(a) : Refuse(a, problem);
}

bool OpenURL::OpenLocalPage(const std::string& path) {
    std::error_code ec;
    fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec || !fs::is_regular_file(file, ec)) return Refuse(path, "there is no such file");
    // Percent-encoded, so a space or a '#' in a folder name cannot end the path early.
    std::string url = "file://";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            // Room for '%', two hex digits and the terminating zero: a space becomes "%20".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            url += buf;
        }
    }
    return Launch(url);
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
    // Searches PATH and returns the error number itself, which is why strerror gets rc and not
    // errno.
    int rc = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(Str("open url: cannot start xdg-open for '", address, "': ", std::strerror(rc)));
        return false;
    }
    // The handler may run for as long as the browser does; wait for it away from the game.
    std::thread([pid, address] {
        // The pid and the address are captured by copy because SpawnXdgOpen returns while this
        // thread still waits. Without the wait the finished child would stay a zombie.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::Warning(Str("open url: xdg-open could not open '", address, "' (status ", status, ")"));
    }).detach();
    // Means that the process started; a handler that fails later only leaves the warning above.
    return true;
#endif
}

}  // namespace jd
