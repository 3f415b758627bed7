/*
 * Keeps the content root and the reader limits as process-wide state behind one mutex, and logs
 * each distinct content error line once. Root() works out a default on first use and keeps it. A
 * changed root, or any SetLimits call, drops the parsed caches once the mutex is released.
 */
#include "platform/content/content.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "platform/core/log.hpp"

namespace jd {
namespace fs = std::filesystem;

namespace {
std::mutex g_rootMutex;
std::string g_root;

// The link names the running binary itself, so its neighbouring folder is found from any working
// directory. The last fallback is relative to the working directory and is not checked for
// existence.
std::string DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
#ifdef JD_DEFAULT_ASSETS
    if (fs::is_directory(JD_DEFAULT_ASSETS, ec)) return JD_DEFAULT_ASSETS;
#endif
    return "assets";
}

content::Limits g_limits;

std::mutex g_reportMutex;
// Built on first use, so reporting also works from another source's static initializers. Callers
// hold g_reportMutex.
std::unordered_set<std::string>& Reported() {
    static std::unordered_set<std::string> s;
    return s;
}
}  // namespace

void ResetContentCaches();  // resources.cpp: parsed content depends on the root

void Content::SetRoot(std::string path) {
    {
        std::lock_guard lock(g_rootMutex);
        if (g_root == path) return;
        g_root = std::move(path);
    }
    // Called outside the lock: std::mutex is not recursive, so a reset that asked for Root() would
    // deadlock inside it.
    ResetContentCaches();
}

std::string Content::Root() {
    std::lock_guard lock(g_rootMutex);
    if (g_root.empty()) g_root = DefaultRoot();
    return g_root;
}

void Content::SetLimits(const content::Limits& limits) {
    {
        std::lock_guard lock(g_rootMutex);
        g_limits = limits;
        // For example 5000 becomes 1000 and 0 becomes 1.
        g_limits.maxJsonDepth = std::clamp(g_limits.maxJsonDepth, 1, content::Limits::kMaxJsonDepth);
        g_limits.maxTemplateDepth = std::clamp(g_limits.maxTemplateDepth, 1, content::Limits::kMaxTemplateDepth);
        g_limits.maxObjects = std::clamp(g_limits.maxObjects, size_t(1), content::Limits::kMaxObjects);
    }
    ResetContentCaches();
}

content::Limits Content::GetLimits() {
    std::lock_guard lock(g_rootMutex);
    return g_limits;
}

std::string Content::TemplatesDir() { return (fs::path(Root()) / "templates").string(); }
std::string Content::ScenesDir() { return (fs::path(Root()) / "scenes").string(); }

namespace content {

std::string ContentError::ToString() const {
    if (pointer.empty()) return file + ": " + reason;
    return file + ": " + pointer + ": " + reason;
}

void ReportLine(const std::string& line) {
    {
        std::lock_guard lock(g_reportMutex);
        if (!Reported().insert(line).second) return;
    }
    Log::Error(line);
}

void Report(const ContentError& e) { ReportLine(e.ToString()); }

}  // namespace content
}  // namespace jd
