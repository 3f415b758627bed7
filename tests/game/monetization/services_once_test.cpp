/*
 * Checks that the services meant to outlive scene changes exist exactly once, whichever scene the
 * run starts in. Each pass counts the service components in a fresh world, reloads the game scene
 * ten times and counts again. Counts alone would miss a set that was destroyed and rebuilt, so the
 * test also compares the singleton addresses from before and after.
 */
#include <gtest/gtest.h>

#include "fixtures/scenes_world.hpp"
#include "game/monetization/startup/persistent_services.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/monetization/startup/consent_controller.hpp"
#include "game/monetization/ads/fetch_ads_remote_settings.hpp"
#include "game/monetization/startup/internet_panel_manager.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"

using namespace jd;

namespace {

struct ServiceCounts {
    size_t ads, primary, secondary, timer, dispatcher, sound, particles, consent, internet, remote;
};

// The braces fill ServiceCounts by position, so this order must match the field order; since each
// field is a size_t, a swapped pair would still compile and blame the wrong service.
ServiceCounts CountAll(const test::ScenesWorld& w) {
    return {w.Count<AdsManager>(),        w.Count<AdNetworkPrimary>(),     w.Count<AdNetworkSecondary>(),
            w.Count<AdTimer>(),           w.Count<ThreadDispatcher>(),     w.Count<SoundManager>(),
            w.Count<ParticleManager>(),   w.Count<ConsentController>(),    w.Count<InternetPanelManager>(),
            w.Count<FetchAdsRemoteSettings>()};
}

// EXPECT rather than ASSERT lets one run report each wrong count; the caller's SCOPED_TRACE tells
// which start scene it belongs to.
void ExpectOneOfEach(const ServiceCounts& c) {
    EXPECT_EQ(c.ads, 1u);
    EXPECT_EQ(c.primary, 1u);
    EXPECT_EQ(c.secondary, 1u);
    EXPECT_EQ(c.timer, 1u);
    EXPECT_EQ(c.dispatcher, 1u);
    EXPECT_EQ(c.sound, 1u);
    EXPECT_EQ(c.particles, 1u);
    EXPECT_EQ(c.consent, 1u);
    EXPECT_EQ(c.internet, 1u);
    EXPECT_EQ(c.remote, 1u);
}

}  // namespace

// Started from the start-up scene as a player starts it, or straight in the game scene (--scene 1):
// either way one set of services, and ten reloads of the game scene add nothing.
TEST(ServicesOnceTest, TenReloadsOfTheGameSceneKeepOneSetOfServices) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first == 0 ? "from the start-up scene" : "straight into the game scene");
        test::ScenesWorld w;
        ASSERT_TRUE(w.engine.LoadSceneNow(first));
        w.Frames(2);
        ExpectOneOfEach(CountAll(w));
        // Stops the test here on an empty Instance, because first_ads is dereferenced below.
        ASSERT_TRUE(AdsManager::Instance);
        AdsManager* first_ads = AdsManager::Instance.get();
        AdTimer* first_timer = AdTimer::Instance.get();
        EXPECT_TRUE(first_ads->Primary && first_ads->Secondary) << "both adapters are wired";

        for (int i = 0; i < 10; ++i) w.Load(1);
        // Unchanged counts prove something only if the game scene really became the active one.
        EXPECT_EQ(w.engine.activeScene()->buildIndex, 1);
        ExpectOneOfEach(CountAll(w));
        EXPECT_EQ(AdsManager::Instance.get(), first_ads);
        EXPECT_EQ(AdTimer::Instance.get(), first_timer);
        EXPECT_EQ(FindObjectsOfType<PersistentServices>(true).size(), 0u) << "the loaders are gone";
    }
}
