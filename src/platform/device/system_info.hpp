#pragma once
// What the game may ask about the machine: memory, processors, battery, model, display refresh rate.
// Values are read from the OS on each call (cheap files under /proc and /sys); callers that need a value
// once per run cache it themselves.
#include <string>

namespace jd {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

struct SystemInfo {
    // Total memory in MB (MemTotal of /proc/meminfo), or the override when one is set.
    static int systemMemorySize();
    // For --device-memory-mb: pretend the machine has this much memory. Values below 1 are refused
    // with an error and leave the current setting.
    static void OverrideMemoryMB(int mb);
    static void ClearMemoryOverride();

    static int processorCount();
    // Highest clock in MHz (cpufreq maximum, else the fastest "cpu MHz" of /proc/cpuinfo); 0 when unknown.
    static int processorFrequency();
    // 0..1 over the machine's own batteries (peripherals such as a mouse are left out); -1 without one.
    static float batteryLevel();
    static BatteryStatus batteryStatus();
    // Vendor and product from the firmware tables, else the device-tree model, else the architecture.
    static std::string deviceModel();
    // The system's language as a lower-case ISO 639 code ("en", "de"), from LC_ALL, LC_MESSAGES or
    // LANG, the first that is set; the C and POSIX locales (and none at all) are English.
    static std::string systemLanguage();

    // The OS says memory is short: raises Engine::lowMemory. Main thread only (a backend that hears it
    // elsewhere posts it to the main thread first).
    static void RaiseLowMemory();

    // Reads /proc and /sys below this folder instead of "/" (tests build small fake trees).
    static void SetFileRoot(std::string root);
};

const char* BatteryStatusName(BatteryStatus s);

// The display's refresh rate (the screen's size lives in ui's Screen). A window backend sets the rate
// of the display it opened on; headless runs keep 60.
struct Display {
    static int currentRefreshRate();
    // Rates below 1 Hz are refused with a warning.
    static void SetRefreshRate(int hz);
    // The resolution the game asks to render at (0 x 0: the native one). Recorded and traced
    // ("display"); a window backend that scales its rendering reads it.
    static void SetRenderResolution(int width, int height);
    static int renderWidth();
    static int renderHeight();
};

}  // namespace jd
