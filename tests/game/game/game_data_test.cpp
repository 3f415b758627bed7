/*
 * Checks the start values of the stored game data, that writes reach the preference store at once,
 * and how the toggle and the memory figure are computed.
 */
#include <gtest/gtest.h>

#include "game/game/game_data.hpp"
#include "fixtures/game_world.hpp"
#include "platform/device/system_info.hpp"

using namespace jd;

TEST(GameDataTest, FreshInstallValues) {
    test::GameWorld w;
    EXPECT_EQ(GameData::LevelNo, 0);
    EXPECT_EQ(GameData::VisibleLevelId, 1);
    EXPECT_EQ(GameData::LastLevelId, 1);
    EXPECT_EQ(GameData::Vibration, 1);
    EXPECT_EQ(GameData::SoundVolume, 1);
    EXPECT_EQ(GameData::CurrentCharacter, 0);
    EXPECT_EQ(GameData::PP, 0);
}

TEST(GameDataTest, WritesGoStraightToTheStore) {
    test::GameWorld w;
    GameData::LevelNo = GameData::LevelNo + 1;
    GameData::VisibleLevelId = 7;
    // The default of -5 is a value this test never writes, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo", -5), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevelId", -5), 7);
}

TEST(GameDataTest, ToggleWritesZeroOnlyForOne) {
    test::GameWorld w;
    struct Case {
        int stored;
        int expected;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{2, 1}, Case{-1, 1}}) {
        GameData::Vibration = c.stored;
        GameData::Toggle(GameData::Vibration);
        EXPECT_EQ(GameData::Vibration, c.expected) << "stored " << c.stored;
    }
}

TEST(GameDataTest, RamRoundsUpToATenthOfAGigabyteOncePerRun) {
    struct Case {
        int mb;
        float gb;
    };
    // The sizes are divided by 1024 and rounded up: 3900 MB is 3.81 GB and gives 3.9, 1000 MB is
    // 0.98 and gives 1.0.
    for (Case c : {Case{3072, 3.0f}, Case{3900, 3.9f}, Case{4096, 4.0f}, Case{1000, 1.0f}}) {
        GameData::ResetRamForTests();
        SystemInfo::OverrideMemoryMB(c.mb);
        EXPECT_FLOAT_EQ(GameData::Ram(), c.gb) << c.mb << " MB";
    }
    // Without the cache 8000 MB would read 7.9; the 1.0 is left from the last case above.
    SystemInfo::OverrideMemoryMB(8000);
    EXPECT_FLOAT_EQ(GameData::Ram(), 1.0f);  // measured once: the cached value stays
}
