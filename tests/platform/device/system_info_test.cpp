/*
 * Checks what the game learns about its device: memory, processor, battery, model, refresh rate,
 * low-memory signals and log lines from native code. Most SystemInfo tests write invented proc and
 * sys files under a temporary folder and point the reader at it, which allows exact expected
 * numbers. The tests that use the real machine can check little more than ranges. Files are
 * rewritten in the middle of a test and the next call must show the new content, so the values
 * cannot be cached.
 */
#include "platform/device/system_info.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/device/native_bridge.hpp"
#include "platform/device/native_log.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {

// A made-up /proc and /sys under a temporary folder.
struct FakeMachine : ::testing::Test {
    test::TestWorld w;
    test::TempDir dir{"jd-device"};
    std::string root = dir.str();
    void SetUp() override { SystemInfo::SetFileRoot(root); }
    // The file root is shared by the whole process. Without this, later tests would look for files
    // in a temporary folder that is gone.
    void TearDown() override { SystemInfo::SetFileRoot("/"); }
    // Creates the folders on the way and replaces an existing file. The stream is a temporary that
    // closes at the end of its statement, so the text is written before the next read.
    void Put(const std::string& path, const std::string& text) {
        fs::path p = fs::path(root) / path;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // An empty argument leaves that file out, which is how a supply without a capacity or scope is
    // built. It does not delete a file written by an earlier call with the same name.
    void Supply(const std::string& name, const std::string& type, const std::string& capacity,
                const std::string& status = "", const std::string& scope = "") {
        std::string d = "sys/class/power_supply/" + name + "/";
        Put(d + "type", type + "\n");
        if (!capacity.empty()) Put(d + "capacity", capacity + "\n");
        if (!status.empty()) Put(d + "status", status + "\n");
        if (!scope.empty()) Put(d + "scope", scope + "\n");
    }
};

}  // namespace

TEST(SystemInfoMachine, ReportsPlausibleValuesOfThisMachine) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_GE(SystemInfo::processorFrequency(), 0);
    float b = SystemInfo::batteryLevel();
    // -1 stands for no battery; otherwise the level is a fraction from 0 to 1.
    EXPECT_TRUE(b == -1.f || (b >= 0.f && b <= 1.f)) << b;
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
}

TEST(SystemInfoMachine, MemoryOverrideWinsUntilClearedAndBadValuesAreRefused) {
    test::TestWorld w;
    int os = SystemInfo::systemMemorySize();
    SystemInfo::OverrideMemoryMB(3072);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    // A refused value logs an error and leaves the earlier override of 3072 in force.
    for (int bad : {0, -5}) SystemInfo::OverrideMemoryMB(bad);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    EXPECT_EQ(std::count_if(w.logs.begin(), w.logs.end(), [](auto& l) { return l.starts_with("error"); }), 2);
    SystemInfo::ClearMemoryOverride();
    EXPECT_EQ(SystemInfo::systemMemorySize(), os);
}

TEST_F(FakeMachine, MemoryComesFromMemTotalInMegabytes) {
    // 3993600 kB / 1024 = 3900 MB. The lines around MemTotal carry other numbers, so a reader that
    // took the first or the last one would fail.
    Put("proc/meminfo", "MemFree:         1000000 kB\nMemTotal:        3993600 kB\nMemAvailable:  2 kB\n");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3900);
    Put("proc/meminfo", "garbage\n");
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);  // falls back to the C library's count
}

TEST_F(FakeMachine, FrequencyPrefersTheCpufreqMaximumThenTheFastestCpuinfoLine) {
    // With neither source present the answer is 0, not an error.
    EXPECT_EQ(SystemInfo::processorFrequency(), 0);
    // The faster of the two lines wins and is rounded: 2399.6 becomes 2400.
    Put("proc/cpuinfo", "processor : 0\ncpu MHz\t\t: 1800.250\nprocessor : 1\ncpu MHz\t\t: 2399.6\n");
    EXPECT_EQ(SystemInfo::processorFrequency(), 2400);
    // This file counts in kHz, so 3600000 gives 3600 MHz, and it wins although cpuinfo is still
    // there.
    Put("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3600000\n");
    EXPECT_EQ(SystemInfo::processorFrequency(), 3600);
}

TEST_F(FakeMachine, BatteryCountsOnlyTheMachinesOwnBatteries) {
    Supply("AC", "Mains", "");
    EXPECT_EQ(SystemInfo::batteryLevel(), -1.f);
    EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Unknown);

    Supply("hidpp_battery_0", "Battery", "5", "Discharging", "Device");  // a wireless mouse
    // The scope "Device" marks a battery that belongs to an accessory, so the machine still counts
    // as having none.
    EXPECT_EQ(SystemInfo::batteryLevel(), -1.f);

    Supply("BAT0", "Battery", "57", "Discharging");
    EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), 0.57f);
    EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Discharging);

    Supply("BAT1", "Battery", "250", "Charging");  // out of range: clamped to full
    // Two batteries are averaged: (0.57 + 1) / 2 = 0.785. For the status, one charging battery
    // outweighs a discharging one.
    EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), (0.57f + 1.f) / 2.f);
    EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Charging);
}

TEST_F(FakeMachine, BatteryStatusNames) {
    const std::pair<const char*, BatteryStatus> table[] = {{"Charging", BatteryStatus::Charging},
                                                           {"Discharging", BatteryStatus::Discharging},
                                                           {"Not charging", BatteryStatus::NotCharging},
                                                           {"Full", BatteryStatus::Full},
                                                           {"weird", BatteryStatus::Unknown}};
    for (auto& [text, status] : table) {
        // Rewrites the same supply each round, so a single battery with the new status is what
        // gets read.
        Supply("BAT0", "Battery", "80", text);
        EXPECT_EQ(SystemInfo::batteryStatus(), status) << text;
    }
}

TEST_F(FakeMachine, ModelFromFirmwareTablesSkipsPlaceholdersThenDeviceTree) {
    Put("sys/devices/virtual/dmi/id/sys_vendor", "LENOVO\n");
    Put("sys/devices/virtual/dmi/id/product_name", "ThinkPad X1\n");
    EXPECT_EQ(SystemInfo::deviceModel(), "LENOVO ThinkPad X1");
    Put("sys/devices/virtual/dmi/id/product_name", "To be filled by O.E.M.\n");
    // The explicit length of 23 keeps the zero byte after the 22 visible characters. The reader
    // has to drop it, or the comparison fails.
    Put("proc/device-tree/model", std::string("Raspberry Pi 4 Model B\0", 23));
    EXPECT_EQ(SystemInfo::deviceModel(), "Raspberry Pi 4 Model B");
    // The vendor's product name is still a placeholder and the device tree is gone now, yet some
    // name must come back.
    fs::remove(fs::path(root) / "proc/device-tree/model");
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
}

TEST(Display, RefreshRateDefaultsTo60AndTakesTheBackendsValue) {
    test::TestWorld w;
    EXPECT_EQ(Display::currentRefreshRate(), 60);
    Display::SetRefreshRate(144);
    EXPECT_EQ(Display::currentRefreshRate(), 144);
    // A rate of 0 is refused with a warning, and the last good value stays.
    Display::SetRefreshRate(0);
    EXPECT_EQ(Display::currentRefreshRate(), 144);
    EXPECT_TRUE(w.Logged("warning: "));
}

TEST(LowMemory, RaisesTheEnginesEventOnTheMainThreadOnly) {
    test::TestWorld w;
    int raised = 0;
    w.engine.lowMemory += [&] { ++raised; };
    SystemInfo::RaiseLowMemory();
    EXPECT_EQ(raised, 1);
    // The join makes sure the call has ended before the count is read. A call from another thread
    // leaves the event unraised.
    std::thread([] { SystemInfo::RaiseLowMemory(); }).join();
    EXPECT_EQ(raised, 1);
}

TEST(NativeLog, LinesJoinTheEngineLogMarkedNativeAtTheirLevel) {
    test::TestWorld w;
    NativeLog::Message("sdk ready");
    NativeLog::Warning("slow");
    NativeLog::Log(LogLevel::Error, "boom");
    EXPECT_EQ(w.logs, (std::vector<std::string>{"info: [native] sdk ready", "warning: [native] slow",
                                                "error: [native] boom"}));
}

TEST(NativeBridge, TheLogMethodsOfTheAdLayerReachTheNativeLogAndUnknownOnesAreRefused) {
    test::TestWorld w;
    EXPECT_TRUE(NativeBridge::CallStatic("logMessage", "a"));
    EXPECT_TRUE(NativeBridge::CallStatic("logWarning", "b"));
    EXPECT_TRUE(NativeBridge::CallStatic("logError", "c"));
    // An unknown method returns false and logs an error under "native:", without the [native] mark
    // that forwarded messages carry.
    EXPECT_FALSE(NativeBridge::CallStatic("getSecrets", "d"));
    EXPECT_EQ(w.logs, (std::vector<std::string>{"info: [native] a", "warning: [native] b", "error: [native] c",
                                                "error: native: no method 'getSecrets'"}));
}
