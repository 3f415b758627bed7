/*
 * Checks how the ads manager keeps the wish for a banner and an MREC, and how it passes the banner
 * wish on to the secondary network. BannerStatus and MrecStatus hold the wishes; show, hide,
 * reposition and resume calls change them, and the primary network's callbacks decide whether the
 * secondary banner stands in. The trace of ad requests shows which calls count as a request.
 * Remote settings are static, so a test that sets them has to clear them again.
 */
#include <gtest/gtest.h>

#include "fixtures/ads_fixture.hpp"

using namespace jd;
using test::AdsWorld;

// Before the networks start, the wishes are kept (so a started network can honour them) but nothing
// reaches the screen.
TEST(AdsBannerTest, ShowAndHideBeforeTheNetworksStartKeepOnlyTheWish) {
    AdsWorld w;
    w.ads->ShowBanner();
    EXPECT_TRUE(w.ads->BannerStatus);
    EXPECT_TRUE(w.secondary->BannerStatus);
    EXPECT_FALSE(w.primary->bannerCreated);  // created only by a started network
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"banner","placement":"","shown":false)"));
    w.ads->HideBanner();
    EXPECT_FALSE(w.ads->BannerStatus);
    EXPECT_FALSE(w.secondary->BannerStatus);

    w.ads->ShowMREC();
    EXPECT_TRUE(w.ads->MrecStatus);
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"mrec","placement":"","shown":false)"));
    w.ads->HideMREC();
    EXPECT_FALSE(w.ads->MrecStatus);
    // Shown again so that DestroyMREC has a wish to clear without a hide before it.
    w.ads->ShowMREC();
    w.ads->DestroyMREC();
    EXPECT_FALSE(w.ads->MrecStatus);
    w.ads->ShowBanner();
    w.ads->DestroyBanner();
    EXPECT_FALSE(w.ads->BannerStatus);
    EXPECT_FALSE(w.secondary->BannerStatus);
    // The four are two ShowBanner and two ShowMREC calls.
    EXPECT_EQ(w.TraceOf("ad").size(), 4u);  // shows are requests; hides and releases are not
}

TEST(AdsBannerTest, HideAllThenResumeAllRestoresExactlyWhatWasWanted) {
    // Bit 0 of the mask asks for the banner and bit 1 for the MREC, so 0 to 3 covers every
    // combination; 0 proves that resuming does not switch on something nobody wanted.
    for (int mask = 0; mask < 4; ++mask) {
        SCOPED_TRACE(mask);
        AdsWorld w;
        bool banner = mask & 1, mrec = mask & 2;
        if (banner) w.ads->ShowBanner();
        if (mrec) w.ads->ShowMREC();
        w.ads->HideAllBanners();
        EXPECT_FALSE(w.ads->BannerStatus);
        EXPECT_FALSE(w.ads->MrecStatus);
        // HideAllBanners must save the wishes here before it clears them, since ResumeAllBanners
        // has nothing else to restore from.
        EXPECT_EQ(w.ads->BannerWasActive, banner);
        EXPECT_EQ(w.ads->MrecWasActive, mrec);
        w.ads->ResumeAllBanners();
        EXPECT_EQ(w.ads->BannerStatus, banner);
        EXPECT_EQ(w.secondary->BannerStatus, banner);
        EXPECT_EQ(w.ads->MrecStatus, mrec);
    }
}

TEST(AdsBannerTest, RepositionChangesOnlyOnADifferentPlaceAndThenReleasesTheBanners) {
    AdsWorld w;
    w.ads->ShowBanner();
    w.ads->RepositionBanner(BannerPosition::Bottom, BannerWidth::Full);  // the defaults: nothing
    EXPECT_TRUE(w.secondary->BannerStatus);
    w.ads->RepositionBanner(BannerPosition::Top, BannerWidth::Half);
    EXPECT_EQ(w.ads->BannerPos, BannerPosition::Top);
    EXPECT_EQ(w.ads->BannerSize, BannerWidth::Half);
    EXPECT_FALSE(w.secondary->BannerStatus);  // released, nothing new shown
    // The single entry comes from ShowBanner, so repositioning sends no request.
    EXPECT_EQ(w.TraceOf("ad").size(), 1u);

    w.ads->ShowMREC();
    w.ads->RepositionMREC(BannerPosition::BottomLeft);
    EXPECT_TRUE(w.ads->MrecStatus);
    w.ads->RepositionMREC(BannerPosition::Center);
    EXPECT_EQ(w.ads->MrecPos, BannerPosition::Center);
    // Moving the MREC drops its wish as well, so a caller has to show it again.
    EXPECT_FALSE(w.ads->MrecStatus);
}

TEST(AdsBannerTest, PrimaryBannerPosMapsEveryStoredPosition) {
    AdsWorld w;
    // The index is the stored BannerPosition and the value is the number handed to the primary
    // network: position 0 gives 1, position 4 gives 6.
    const int expected[] = {1, 7, 0, 2, 6, 8, 3};
    for (int pos = 0; pos < 7; ++pos) {
        w.ads->BannerPos = BannerPosition(pos);
        EXPECT_EQ(w.ads->PrimaryBannerPos(), expected[pos]) << pos;
    }
    // 9 lies outside the table and falls back to 7, the same result as position 1.
    w.ads->BannerPos = BannerPosition(9);
    EXPECT_EQ(w.ads->PrimaryBannerPos(), 7);
}

TEST(AdsBannerTest, TheHandoverKeepsOnlyOneNetworksBanner) {
    AdsWorld w;
    ASSERT_TRUE(w.ads->PrimaryShouldInitialize());
    // Both callbacks must be set by now, as the test plays the primary network by calling them
    // itself.
    ASSERT_TRUE(w.ads->OnPrimaryBannerLoaded && w.ads->OnPrimaryBannerFailed);
    w.ads->ShowBanner();
    ASSERT_TRUE(w.secondary->BannerStatus);
    w.ads->OnPrimaryBannerLoaded();  // the primary one takes over
    EXPECT_FALSE(w.secondary->BannerStatus);
    EXPECT_TRUE(w.ads->BannerStatus);
    w.ads->OnPrimaryBannerFailed();  // and the secondary one comes back while a banner is wanted
    EXPECT_TRUE(w.secondary->BannerStatus);
    // The wish is cleared directly, leaving the secondary banner on, so the next failure has to
    // switch it off by itself.
    w.ads->BannerStatus = false;
    w.ads->OnPrimaryBannerFailed();
    EXPECT_FALSE(w.secondary->BannerStatus);
}

TEST(AdsBannerTest, TheSecondaryNetworkIsNotStartedWithShowAdmobOff) {
    AdsWorld w;
    AdsRemoteSettings s;
    s.ShowAdmob = false;
    AdsManager::SetRemoteSettings(s);
    w.secondary->Initialize();
    EXPECT_FALSE(w.secondary->isInitialized);
    EXPECT_FALSE(w.Logged("Secondary ad network"));  // it does nothing at all
    // The settings outlive this world; left in place, they would keep the secondary network off in
    // later tests.
    AdsManager::m_Remote.reset();
}
