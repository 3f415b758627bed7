#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/game_world.hpp"
#include "game/monetization/services/performance_handler.hpp"
#include "platform/device/system_info.hpp"
#include "platform/ui/input.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {
// A machine with a fast processor and no battery, so memory alone picks the tier.
struct DeviceWorld : test::GameWorld {
    DeviceWorld() {
        fs::create_directories(root.path() / "sys/devices/system/cpu/cpu0/cpufreq");
        fs::create_directories(root.path() / "sys/class/power_supply");
        fs::create_directories(root.path() / "proc");
        std::ofstream(root.path() / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq") << "3000000\n";
        std::ofstream(root.path() / "proc/cpuinfo") << "processor\t: 0\ncpu MHz\t\t: 3000.000\n";
        SystemInfo::SetFileRoot(root.str());
        Display::SetRefreshRate(60);
        Display::SetRenderResolution(0, 0);
        Screen::width = 1080;
        Screen::height = 1920;
        PerformanceHandler::hasInitialized = false;
        Application::targetFrameRate = -1;
    }
    ~DeviceWorld() {
        SystemInfo::ClearMemoryOverride();
        SystemInfo::SetFileRoot("");
    }
    test::TempDir root{"jd-device"};
};
}  // namespace

// Memory picks the tier at its borders, and the tier's quality, frame-rate cap and render scale are
// what the device ends up with (tier 5 keeps the native resolution).
TEST(PerformanceTest, MemoryBordersPickTheTierAndItsSettings) {
    struct Case {
        int mb, tier, quality, fps, renderWidth;
    } cases[] = {
        {1024, 0, 0, 30, 648}, {1025, 1, 0, 60, 702},  {2048, 1, 0, 60, 702},  {2049, 2, 1, 60, 756},
        {3072, 2, 1, 60, 756}, {3073, 3, 1, 70, 864},  {4096, 3, 1, 70, 864},  {4097, 4, 2, 80, 972},
        {6144, 4, 2, 80, 972}, {6145, 5, 2, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mb);
        DeviceWorld w;
        SystemInfo::OverrideMemoryMB(c.mb);
        EXPECT_EQ(PerformanceHandler::RamIndex(), c.tier);
        w.Make("Performance")->AddComponent<PerformanceHandler>();
        w.Frames(1);
        EXPECT_EQ(Application::qualityLevel, c.quality);
        EXPECT_EQ(Application::targetFrameRate, c.fps);
        EXPECT_EQ(Display::renderWidth(), c.renderWidth);
    }
}

// A display of 61 Hz or more caps the frame rate at 60; a later instance destroys itself; a low-memory
// notice drops to the tier's minimum render scale once.
TEST(PerformanceTest, FastDisplaysCapAtSixtyAndLowMemoryDropsOnce) {
    DeviceWorld w;
    SystemInfo::OverrideMemoryMB(8192);
    Display::SetRefreshRate(120);
    auto* first = w.Make("Performance")->AddComponent<PerformanceHandler>();
    w.Frames(1);
    EXPECT_EQ(Application::targetFrameRate, 60);
    Ref<GameObject> second = w.Make("Performance2");
    second->AddComponent<PerformanceHandler>();
    w.Frames(1);
    EXPECT_FALSE(second) << "a later instance destroys itself";
    SystemInfo::OverrideMemoryMB(3500);
    PerformanceHandler::CurrentProfile = PerformanceHandler::Tier(3);
    w.engine.lowMemory.Invoke();
    EXPECT_EQ(Display::renderWidth(), 756);  // 0.7 of 1080
    EXPECT_TRUE(first->ResAlreadyOptimzied);
    Display::SetRenderResolution(1, 1);
    w.engine.lowMemory.Invoke();
    EXPECT_EQ(Display::renderWidth(), 1) << "only once";
}
