/*
 * Checks when a vibration request reaches the platform. Each test opens the preference store with
 * a world, then sets a memory size and the stored setting, and reads the result from the platform
 * hook or the "haptic" trace lines. The memory figure is cached, so each override is followed by a
 * reset.
 */
#include <gtest/gtest.h>

#include "game/effects/vibration.hpp"
#include "game/game/game_data.hpp"
#include "fixtures/game_world.hpp"
#include "platform/device/system_info.hpp"
#include "platform/device/vibrator.hpp"

using namespace jd;

TEST(VibrationTest, PulsesOnlyWithTheSettingOnAndMoreThanThreeGigabytes) {
    struct Case {
        int setting;
        int memoryMB;  // Ram() rounds up to 0.1 GB
        bool pulse;
    };
    // The limit is compared after rounding: 3072 MB is exactly 3.0 GB and stays silent, 3073 MB
    // becomes 3.1 and pulses.
    for (Case c : {Case{0, 8192, false}, Case{1, 3072, false}, Case{1, 2048, false}, Case{1, 3073, true},
                   Case{1, 3993, true}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", " << c.memoryMB << " MB");
        test::GameWorld w;
        int calls = 0;
        Vibrator::SetHook([&](HapticOp op, int64_t ms) { calls += op == HapticOp::Vibrate && ms == 50; });
        SystemInfo::OverrideMemoryMB(c.memoryMB);
        GameData::ResetRamForTests();
        GameData::Vibration = c.setting;
        Vibration::Vibrate(50);
        EXPECT_EQ(calls, c.pulse ? 1 : 0);  // setting off or small device: no platform call at all
        EXPECT_EQ(w.TraceOf("haptic").size(), c.pulse ? 1u : 0u);
        // The hook holds a reference to calls, so it must go before this pass ends.
        Vibrator::SetHook(nullptr);
    }
    SystemInfo::ClearMemoryOverride();
    GameData::ResetRamForTests();
}

TEST(VibrationTest, CancelIgnoresTheGatesAndAFailingPlatformNeverReachesTheGame) {
    test::GameWorld w;
    SystemInfo::OverrideMemoryMB(2048);
    GameData::ResetRamForTests();
    GameData::Vibration = 0;
    Vibration::Cancel();
    EXPECT_EQ(w.TraceOf("haptic").size(), 1u);

    SystemInfo::OverrideMemoryMB(8192);
    GameData::ResetRamForTests();
    GameData::Vibration = 1;
    Vibrator::SetHook([](HapticOp, int64_t) { throw std::runtime_error("no vibrator"); });
    EXPECT_NO_THROW(Vibration::Vibrate(50));
    Vibrator::SetHook(nullptr);
    SystemInfo::ClearMemoryOverride();
    GameData::ResetRamForTests();
}
