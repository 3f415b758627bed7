/*
 * Answers questions about the machine from small files under /proc and /sys, with sysconf, uname
 * or a fixed default where a file gives nothing. The file readers build their paths with Under
 * from the current root, so a test tree replaces all of those files at once. The root is guarded
 * by a mutex, and the memory override and refresh rate are atomics; the render resolution is plain
 * data. RaiseLowMemory works the other way round and passes a notice from the system on to the
 * engine.
 */
#include "platform/device/system_info.hpp"

#include <algorithm>

#include "platform/core/trace.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace jd {

namespace {

// Zero means no override, which is why OverrideMemoryMB refuses values below 1.
std::atomic<int> g_memoryOverride{0};
std::atomic<int> g_refreshRate{60};
std::mutex g_rootMutex;
std::string g_root = "/";

// Returns a copy, so callers read files without holding the mutex.
std::string Root() {
    std::lock_guard lk(g_rootMutex);
    return g_root;
}

// A zero byte counts as white space because device-tree strings end with one, which would
// otherwise stay in the model name.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c) && c != '\0'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Whole small file ("" when absent or unreadable), without surrounding white space.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::ostringstream os;
    os << in.rdbuf();
    return Trim(os.str());
}

// Reads a leading decimal number and ignores what follows it: "85 %" gives 85. On empty,
// non-numeric or overflowing input it returns false and leaves out untouched. errno is cleared
// first because strtoll sets it on overflow but does not reset it on success.
bool ParseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || end == s.c_str()) return false;
    out = v;
    return true;
}

// path must begin with '/', which is skipped: joining an absolute path would discard the root.
// "/tmp/t" and "/proc/meminfo" give "/tmp/t/proc/meminfo".
fs::path Under(const std::string& root, const char* path) { return fs::path(root) / (path + 1); }

struct Battery {
    // -1 marks an unreadable capacity; batteryLevel leaves such a battery out, while batteryStatus
    // still uses its status.
    int capacity = -1;
    std::string status;
};

std::vector<Battery> Batteries() {
    std::vector<Battery> out;
    std::error_code ec;
    fs::path dir = Under(Root(), "/sys/class/power_supply");
    std::vector<fs::path> entries;
    // The error code keeps a missing folder from throwing; the loop then does not run and the
    // machine has no batteries.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    // Directory order is unspecified. Sorting keeps the order stable, which matters to
    // batteryStatus, where the first known status can win.
    std::sort(entries.begin(), entries.end());
    for (auto& e : entries) {
        if (ReadFile(e / "type") != "Battery") continue;
        if (ReadFile(e / "scope") == "Device") continue;  // a mouse or a game pad, not this machine
        Battery b;
        long long cap = 0;
        if (ParseLong(ReadFile(e / "capacity"), cap)) b.capacity = int(std::clamp(cap, 0LL, 100LL));
        b.status = ReadFile(e / "status");
        out.push_back(std::move(b));
    }
    return out;
}

// Firmware fields that were never filled in hold such texts; the match is exact, including case.
bool Placeholder(const std::string& s) {
    static const char* junk[] = {"To be filled by O.E.M.", "To Be Filled By O.E.M.", "System Product Name",
                                 "System manufacturer", "Default string", "Not Applicable", "None", "N/A"};
    if (s.empty()) return true;
    for (const char* j : junk)
        if (s == j) return true;
    return false;
}

}  // namespace

int SystemInfo::systemMemorySize() {
    if (int o = g_memoryOverride.load()) return o;
    std::ifstream in(Under(Root(), "/proc/meminfo"));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        long long kb = 0;
        // Skips the nine characters of "MemTotal:". The value is in kB, so 16384000 gives 16000
        // MB.
        std::istringstream is(line.substr(9));
        if (is >> kb && kb > 0) return int(kb / 1024);
    }
    // No /proc: ask the C library.
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, as pages times page size can exceed a 32-bit long: 4194304 pages
    // of 4096 bytes are 16384 MB.
    if (pages > 0 && size > 0) return int((long long)pages * size / (1024 * 1024));
    return 0;
}

void SystemInfo::OverrideMemoryMB(int mb) {
    if (mb < 1) {
        Log::Error(Str("device: memory size ", mb, " MB is not valid; it must be at least 1 MB"));
        return;
    }
    g_memoryOverride = mb;
    Log::Info(Str("device: memory size set to ", mb, " MB"));
}

void SystemInfo::ClearMemoryOverride() { g_memoryOverride = 0; }

int SystemInfo::processorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; callers get at least 1 and may divide by the count.
    return n > 0 ? int(n) : 1;
}

int SystemInfo::processorFrequency() {
    std::string root = Root();
    long long khz = 0;
    // cpufreq reports kHz: 3600000 becomes 3600 MHz. A missing file or a zero falls through to
    // /proc/cpuinfo.
    if (ParseLong(ReadFile(Under(root, "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")), khz) && khz > 0)
        return int(khz / 1000);
    std::ifstream in(Under(root, "/proc/cpuinfo"));
    std::string line;
    double best = 0;
    while (std::getline(in, line)) {
        if (!line.starts_with("cpu MHz")) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        double mhz = std::strtod(line.c_str() + colon + 1, nullptr);
        // Each processor has its own line, and the fastest is kept; with no such line the result
        // stays 0.
        best = std::max(best, mhz);
    }
    return int(std::lround(best));
}

float SystemInfo::batteryLevel() {
    int sum = 0, n = 0;
    for (auto& b : Batteries())
        if (b.capacity >= 0) {
            sum += b.capacity;
            ++n;
        }
    // A plain average, not weighted by battery size: 80 and 40 percent give 120 / 2 / 100 = 0.6.
    return n ? float(sum) / float(n) / 100.f : -1.f;
}

BatteryStatus SystemInfo::batteryStatus() {
    auto all = Batteries();
    if (all.empty()) return BatteryStatus::Unknown;
    // Charging anywhere means the machine is on the charger.
    BatteryStatus result = BatteryStatus::Unknown;
    // Without a charging battery the first known status in name order stands: "Full" followed by
    // "Discharging" gives Full.
    for (auto& b : all) {
        BatteryStatus s = b.status == "Charging"       ? BatteryStatus::Charging
                          : b.status == "Discharging"  ? BatteryStatus::Discharging
                          : b.status == "Not charging" ? BatteryStatus::NotCharging
                          : b.status == "Full"         ? BatteryStatus::Full
                                                       : BatteryStatus::Unknown;
        if (s == BatteryStatus::Charging) return s;
        if (result == BatteryStatus::Unknown) result = s;
    }
    return result;
}

std::string SystemInfo::systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (!v || !*v) continue;
        std::string_view locale(v);
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
        std::string code;
        // Cuts off territory, encoding and modifier: "de_DE.UTF-8" becomes "de". Without a
        // separator the whole value is used.
        for (char c : locale.substr(0, locale.find_first_of("_.@"))) code += char(std::tolower(static_cast<unsigned char>(c)));
        return code.empty() ? "en" : code;
    }
    return "en";
}

std::string SystemInfo::deviceModel() {
    std::string root = Root();
    std::string vendor = ReadFile(Under(root, "/sys/devices/virtual/dmi/id/sys_vendor"));
    std::string product = ReadFile(Under(root, "/sys/devices/virtual/dmi/id/product_name"));
    if (!Placeholder(product)) {
        // The vendor is left off when it is a placeholder or the product already starts with it,
        // so the name is not repeated.
        if (Placeholder(vendor) || product.starts_with(vendor)) return product;
        return vendor + " " + product;
    }
    std::string tree = ReadFile(Under(root, "/proc/device-tree/model"));
    if (!tree.empty()) return tree;
    utsname u{};
    if (uname(&u) == 0) return Str(u.sysname, " ", u.machine);
    return "Unknown";
}

void SystemInfo::RaiseLowMemory() {
    // Listeners of lowMemory run inside this call, on the caller's thread, so a call from another
    // thread is refused before it reaches them.
    if (!Log::IsMainThread()) {
        Log::Error("device: low-memory notice raised off the main thread; post it to the main thread");
        return;
    }
    Log::Warning("device: the system is low on memory");
    // With no current engine the notice ends with the warning in the log.
    if (Engine* e = Engine::Current()) e->lowMemory.Invoke();
}

void SystemInfo::SetFileRoot(std::string root) {
    std::lock_guard lk(g_rootMutex);
    // An empty root means the real file system again.
    g_root = root.empty() ? "/" : std::move(root);
}

const char* BatteryStatusName(BatteryStatus s) {
    switch (s) {
        case BatteryStatus::Charging: return "Charging";
        case BatteryStatus::Discharging: return "Discharging";
        case BatteryStatus::NotCharging: return "NotCharging";
        case BatteryStatus::Full: return "Full";
        default: return "Unknown";
    }
}

int Display::currentRefreshRate() { return g_refreshRate.load(); }

namespace {
// Neither atomic nor locked, unlike the refresh rate, so they must be set and read on one thread.
int g_renderWidth = 0, g_renderHeight = 0;
}  // namespace

void Display::SetRenderResolution(int width, int height) {
    // Negative sizes become 0, which stands for the native resolution.
    g_renderWidth = std::max(0, width);
    g_renderHeight = std::max(0, height);
    TraceEvent("display").Field("render_width", g_renderWidth).Field("render_height", g_renderHeight);
}
int Display::renderWidth() { return g_renderWidth; }
int Display::renderHeight() { return g_renderHeight; }

void Display::SetRefreshRate(int hz) {
    if (hz < 1) {
        Log::Warning(Str("device: refresh rate ", hz, " Hz ignored"));
        return;
    }
    g_refreshRate = hz;
}

}  // namespace jd
