#include <gtest/gtest.h>

#include "fixtures/networks_fixture.hpp"
#include "game/monetization/startup/consent_controller.hpp"
#include "game/monetization/startup/consent_preferences.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/consent_client.hpp"

using namespace jd;
using test::NetworksWorld;

namespace {
struct ConsentWorld : NetworksWorld {
    ConsentWorld() {
        ConsentClient::Reset();
        consent = ads->gameObject()->AddComponent<ConsentController>();
        ads->ConsentSettings = consent;
    }
    ~ConsentWorld() { ConsentClient::Reset(); }
    // One attempt as the start-up routine makes it; returns the text it ended with ("" for none).
    std::string Gather(double maxSeconds = 12) {
        ended = false;
        consent->GatherConsent(false, false, [this](const std::optional<std::string>& e) {
            ended = true;
            error = e.value_or("");
        });
        consent->StartRoutine(consent->WaitForConsentForm());
        for (int i = 0; i < int(maxSeconds * 60) && !ended; ++i) Frames(1);
        return error;
    }
    ConsentController* consent;
    bool ended = false;
    std::string error;
};
}  // namespace

// The purpose string decides personalised ads: it needs ten characters and purposes 1, 2, 3, 4, 7, 9
// and 10; "IABTCF_gdprApplies" other than 1 is outside the region.
TEST(ConsentTest, PurposeStringsAndRegionFromTheDefaultStore) {
    struct Case {
        const char* purposes;
        int gdpr;
        bool personalised, eea;
    } cases[] = {
        {"1111111111", 1, true, true},   {"1111001011", 1, true, true},   {"111111111", 1, false, true},
        {"", 0, false, false},           {"0111111111", 1, false, true},  {"1111110111", 2, false, false},
        {"1111111101", 1, false, true},  {"11111111111111", 0, true, false},
    };
    ConsentWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purposes);
        DefaultKeyValueStore::SetString("IABTCF_PurposeConsents", c.purposes);
        DefaultKeyValueStore::SetInt("IABTCF_gdprApplies", c.gdpr);
        w.consent->CheckPurposeConsent();
        EXPECT_EQ(ConsentController::isPersonalized(), c.personalised);
        EXPECT_EQ(ConsentController::isEurArea(), c.eea);
    }
}

// In the region the form is a real panel; the player's answer is read back from the IAB strings and
// the attempt ends without an error. Outside the region there is no form at all.
TEST(ConsentTest, TheFormAsksInTheRegionAndTheAnswerIsStored) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "consent" : "do not consent");
        ConsentWorld w;
        ConsentClient::Configure(ConsentClient::Region::Eea, 0.5);
        w.consent->GatherConsent(false, false, [&](const std::optional<std::string>& e) { w.error = e.value_or("ok"); });
        w.Seconds(1);
        ASSERT_TRUE(NetworksWorld::Shown("ConsentForm"));
        EXPECT_EQ(w.consent->duration, 10.f) << "a form gets ten seconds";
        ASSERT_TRUE(ui::ClickByPath(yes ? "ConsentForm/Card/Consent" : "ConsentForm/Card/DoNotConsent"));
        w.Frames(3);
        EXPECT_FALSE(NetworksWorld::Shown("ConsentForm"));
        EXPECT_EQ(w.error, "ok");
        EXPECT_EQ(ConsentController::isPersonalized(), yes);
        EXPECT_TRUE(ConsentController::isEurArea());
        EXPECT_TRUE(ConsentController::CanInitializeAds());
    }
    ConsentWorld w;
    ConsentClient::Configure(ConsentClient::Region::Other, 0.5);
    EXPECT_EQ(w.Gather(), "");
    EXPECT_EQ(ConsentClient::FormObject(), nullptr);
    EXPECT_EQ(ConsentClient::consentStatus(), ConsentClient::Status::NotRequired);
}

// A client that never answers ends the attempt after 5 s (10 s once a form is up, if nobody answers)
// with the timeout text, stores not personalised and not in the region, and still lets ads start;
// a client error ends it at once with its text.
TEST(ConsentTest, TimeoutsAndErrorsEndTheAttemptAndAdsStartAnyway) {
    {
        ConsentWorld w;
        ConsentClient::Configure(ConsentClient::Region::Timeout, 0.5);
        double start = Time::unscaledTime;
        EXPECT_EQ(w.Gather(), "Consent Timeout : Failed to get consent info within 5 seconds.");
        EXPECT_NEAR(Time::unscaledTime - start, 5.0, 0.05);
        EXPECT_FALSE(ConsentController::isPersonalized());
        EXPECT_FALSE(ConsentController::isEurArea());
        EXPECT_EQ(PlayerPrefs::GetInt("UMP_initializeAds", 0), 1);
    }
    {
        ConsentWorld w;
        ConsentClient::Configure(ConsentClient::Region::Eea, 0.5);
        double start = Time::unscaledTime;
        EXPECT_EQ(w.Gather(), "Consent Timeout : Failed to get consent info within 10 seconds.");
        EXPECT_NEAR(Time::unscaledTime - start, 10.5, 0.05) << "the count restarts when the form is asked for";
    }
    {
        ConsentWorld w;
        ConsentClient::Configure(ConsentClient::Region::Error, 0.5);
        EXPECT_EQ(w.Gather(), "Consent UpdateError : Network error while updating consent information");
        EXPECT_TRUE(ConsentController::CanInitializeAds());
        EXPECT_FALSE(ConsentController::isPersonalized()) << "consent that is not known is not given";
        // A later launch that learns the player is outside the region serves personalised ads again.
        ConsentClient::Configure(ConsentClient::Region::Other, 0.5);
        EXPECT_EQ(w.Gather(), "");
        EXPECT_TRUE(ConsentController::isPersonalized());
        EXPECT_FALSE(ConsentController::isEurArea());
    }
}

// The settings' privacy button shows only where privacy options are required; it reopens the form
// behind a loading panel, and the new answer is applied to every client.
TEST(ConsentTest, ThePrivacyOptionsButtonReopensTheFormAndAppliesTheNewAnswer) {
    {
    ConsentWorld w;
    ConsentClient::Configure(ConsentClient::Region::Eea, 0.2);
    w.consent->GatherConsent(false, false, nullptr);
    w.Seconds(0.5);
    ASSERT_TRUE(ui::ClickByPath("ConsentForm/Card/Consent"));
    w.Frames(3);
    ASSERT_TRUE(ConsentController::isPersonalized());

    GameObject* settings = w.Make("Settings");
    GameObject* loading = w.Make("Loading", settings->transform());
    loading->SetActive(false);
    GameObject* btnGo = w.Make("PrivacyBtn", settings->transform());
    RectTransform::Of(btnGo);
    auto* prefs = settings->AddComponent<ConsentPreferences>();
    prefs->LoadingPanel = loading;
    prefs->SettingsBtn = btnGo->AddComponent<Button>();
    w.Frames(1);
    EXPECT_TRUE(btnGo->activeSelf()) << "required in the region";

    prefs->OpenSettings();
    EXPECT_TRUE(loading->activeSelf());
    ASSERT_TRUE(NetworksWorld::Shown("ConsentForm"));
    ASSERT_TRUE(ui::ClickByPath("ConsentForm/Card/DoNotConsent"));
    w.Frames(3);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(ConsentController::isPersonalized());
    auto sharing = w.TraceOf("attribution");
    ASSERT_FALSE(sharing.empty());
    EXPECT_NE(sharing.back().find(R"("ad_personalization":"0")"), std::string::npos);
    }

    ConsentWorld other;
    ConsentClient::Configure(ConsentClient::Region::Other, 0.2);
    other.Gather();
    GameObject* b = other.Make("PrivacyBtn");
    RectTransform::Of(b);
    auto* p2 = other.Make("Settings")->AddComponent<ConsentPreferences>();
    p2->SettingsBtn = b->AddComponent<Button>();
    other.Frames(1);
    EXPECT_FALSE(b->activeSelf()) << "not required outside the region";
}
