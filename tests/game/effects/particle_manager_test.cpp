#include <gtest/gtest.h>

#include "game/effects/particle_manager.hpp"
#include "game/game/game_data.hpp"
#include "platform/device/system_info.hpp"
#include "platform/render/particle_system.hpp"
#include "fixtures/game_scene.hpp"

using namespace jd;

namespace {
// The game scene on a device with `mb` of memory: the particle manager comes with its services.
struct Effects : test::GameScene {
    static int Memory(int mb) {
        SystemInfo::OverrideMemoryMB(mb);
        GameData::ResetRamForTests();
        return 1;
    }
    explicit Effects(int mb = 4096) : GameScene(Memory(mb)) {}
    ~Effects() { SystemInfo::ClearMemoryOverride(); }
    ParticleManager* pm() const { return ParticleManager::Instance.get(); }
};
}  // namespace

// Devices of 2 GB or less get no effects at all; from 2.1 GB on they do.
TEST(ParticleManagerTest, NoEffectsAtTwoGigabytesOrLess) {
    struct Case {
        int mb;
        bool spawns;
    } cases[] = {{1024, false}, {2048, false}, {2100, true}, {4096, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mb);
        Effects e(c.mb);
        ASSERT_NE(e.pm(), nullptr);
        GameObject* poof = e.pm()->spawnParticles(ParticleType::Poof, Vector3(1, 2, 3));
        EXPECT_EQ(poof != nullptr, c.spawns);
        EXPECT_EQ(e.Count("particle"), c.spawns ? 1 : 0);
        if (poof) {
            EXPECT_TRUE(poof->activeInHierarchy());
            EXPECT_TRUE(poof->GetComponentInChildren<ParticleSystem>()->isPlaying());
        }
    }
}

// One live instance per type: a second spawn moves the same one, the first spawn's timer still switches
// it off at duration + 2 s, and a spawn at the origin leaves it where it was.
TEST(ParticleManagerTest, OneInstancePerTypeReusedMovedAndSwitchedOffByTheFirstTimer) {
    Effects e;
    GameObject* a = e.pm()->spawnParticles(ParticleType::Hit, Vector3(0, 1, 10));
    ASSERT_NE(a, nullptr);
    const float off = a->GetComponentInChildren<ParticleSystem>()->duration + ParticleManager::kLingerSeconds;
    EXPECT_EQ(a->transform()->parent(), e.pm()->transform()) << "kept under the surviving manager";
    e.Seconds(off / 2);
    GameObject* b = e.pm()->spawnParticles(ParticleType::Hit, Vector3(0, 1, 20));
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(b->transform()->position().z, 20.f);
    EXPECT_EQ(e.pm()->spawnParticles(ParticleType::Hit, Vector3(0.f)), a);
    EXPECT_FLOAT_EQ(a->transform()->position().z, 20.f) << "a zero position leaves it in place";
    e.Seconds(off / 2 + 0.05);
    EXPECT_FALSE(a->activeSelf()) << "the first spawn's timer switched the reused instance off";
    EXPECT_NE(e.pm()->spawnParticles(ParticleType::Splat, Vector3(1.f)), a);
    for (auto& l : e.Problems()) ADD_FAILURE() << l;
}

// The manager survives the scene reload; the reloaded scene's copy removes itself. A type the table
// lacks spawns nothing.
TEST(ParticleManagerTest, SurvivesReloadsAndATypeWithoutAnEntrySpawnsNothing) {
    Effects e;
    ParticleManager* first = e.pm();
    e.engine.LoadSceneNow(1);
    e.Frames(3);
    EXPECT_EQ(e.pm(), first);
    std::vector<ParticleManager*> all;
    for (GameObject* r : e.engine.persistentScene()->rootObjects())
        r->GetComponentsInChildren<ParticleManager>(all, true);
    EXPECT_EQ(all.size(), 1u);
    first->particleData.pop_back();  // no Splat entry
    EXPECT_EQ(first->spawnParticles(ParticleType::Splat, Vector3(1.f)), nullptr);
}
