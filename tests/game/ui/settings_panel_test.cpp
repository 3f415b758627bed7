#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/ui/performance.hpp"
#include "game/ui/settings_panel.hpp"
#include "fixtures/panels_fixture.hpp"
#include "platform/core/time.hpp"
#include "platform/device/open_url.hpp"
#include "platform/services/consent_client.hpp"

using namespace jd;

namespace {
constexpr const char* kPanel = "Canvas/SettingsPanel";
constexpr const char* kWindow = "Canvas/SettingsPanel/Window";
constexpr const char* kSound = "Canvas/SettingsPanel/Window/Sound/Toggle";
constexpr const char* kVibration = "Canvas/SettingsPanel/Window/Vibration/Toggle";
constexpr const char* kClose = "Canvas/SettingsPanel/Window/SettingsCloseButton";

float Scale(test::Panels& p, const char* path) { return p.At(path)->transform()->localScale().x; }
}  // namespace

TEST(SettingsPanelTest, OpensFromTheButtonOrEscapeAndLeavesWithItsAnimation) {
    test::Panels p;
    p.Build();
    ASSERT_FALSE(p.Shown(kPanel));
    EXPECT_EQ(p.ui->settingsPanel->gameObject(), p.At(kPanel));

    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "opened and closed with Escape" : "opened and closed with the buttons");
        Trace::ClearCaptured();
        p.pulses.clear();
        if (byKey)
            p.Key(KeyCode::Escape);
        else
            ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
        EXPECT_TRUE(p.Shown(kPanel));
        EXPECT_EQ(p.Clicks(), 1u);
        p.Seconds(0.5);
        EXPECT_FLOAT_EQ(Scale(p, kWindow), 1.f);  // popped in
        // The first open draws the toggles and asks for one short pulse; later opens ask nothing.
        EXPECT_EQ(p.pulses, byKey ? std::vector<int64_t>{} : std::vector<int64_t>{50});

        if (byKey)
            p.Key(KeyCode::Escape);
        else
            ASSERT_TRUE(p.Click(kClose));
        EXPECT_TRUE(p.Shown(kPanel));  // still shrinking
        EXPECT_LT(Scale(p, kWindow), 1.f);
        p.Seconds(0.3);
        EXPECT_FALSE(p.Shown(kPanel));
        EXPECT_EQ(p.Clicks(), 2u);
        auto ui = p.TraceOf("ui");
        ASSERT_EQ(ui.size(), 2u);
        EXPECT_NE(ui[0].find(R"("path":"Canvas/SettingsPanel","shown":true)"), std::string::npos) << ui[0];
        EXPECT_NE(ui[1].find(R"("path":"Canvas/SettingsPanel","shown":false)"), std::string::npos) << ui[1];
    }

    // While running the settings button is gone, and so is the key.
    p.ui->OnGameStart();
    p.Key(KeyCode::Escape);
    EXPECT_FALSE(p.Shown(kPanel));
    for (auto& l : p.logs) EXPECT_NE(l.rfind("error", 0), 0u) << l;
}

// Each toggle on each panel, from each stored value: what is stored, what the player sees and hears at
// once, and what the next launch of the program makes of it.
TEST(SettingsPanelTest, TogglesStoreTheirValueActAtOnceAndHoldAcrossARestart) {
    struct Case {
        const char* panel;  // "settings" or "shop"
        bool sound;         // else vibration
        int stored;         // -1: key absent
        int after;
    };
    const Case cases[] = {
        {"settings", true, -1, 0},  {"settings", true, 0, 1},  {"settings", true, 7, 1},
        {"settings", false, -1, 0}, {"settings", false, 0, 1}, {"settings", false, 3, 1},
        {"shop", true, 1, 0},       {"shop", true, 0, 1},      {"shop", false, 1, 0},
        {"shop", false, 2, 1},
    };
    for (const Case& c : cases) {
        const IntPref& key = c.sound ? GameData::SoundVolume : GameData::Vibration;
        SCOPED_TRACE(testing::Message() << c.panel << " " << key.key() << " from " << c.stored);
        test::Panels p;
        if (c.stored >= 0) key = c.stored;
        p.Build();
        const bool onSettings = std::string(c.panel) == "settings";
        std::string toggle = onSettings ? (c.sound ? kSound : kVibration)
                                        : (c.sound ? "Canvas/ShopPanel/Toggles/Sound" : "Canvas/ShopPanel/Toggles/Vibration");
        if (onSettings) {
            ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
        } else {
            p.ui->EnableShop();
        }
        p.Seconds(0.5);
        const float bgBefore = p.BgVolume();
        p.pulses.clear();
        Trace::ClearCaptured();

        ASSERT_TRUE(p.Click(toggle));
        EXPECT_EQ(int(key), c.after);
        EXPECT_EQ(p.Clicks(), 1u);
        if (c.sound) {
            EXPECT_FLOAT_EQ(p.LastOneShotVolume(), float(c.after));  // turning sound off is silent
        }
        if (onSettings) {
            EXPECT_EQ(p.Sprite(toggle), c.after == 1 ? "toggle_on" : "toggle_off");
            if (c.sound) {
                EXPECT_FLOAT_EQ(p.BgVolume(), c.after == 1 ? SettingsPanel::kBgVolume : 0.f);
            }
            // Turning vibration on answers with a pulse at once; off stays still.
            EXPECT_EQ(p.pulses.size(), !c.sound && c.after == 1 ? 1u : (c.sound && GameData::Vibration == 1 ? 1u : 0u));
        } else {
            EXPECT_FLOAT_EQ(p.BgVolume(), bgBefore);  // the shop's pair only stores and clicks
            EXPECT_TRUE(p.pulses.empty());
        }
        EXPECT_EQ(p.TraceOf("setting").size(), 1u);

        p.Restart();
        EXPECT_EQ(int(key), c.after);
        if (c.sound) {
            // The track starts at the level the settings panel gives it: one volume from launch on.
            EXPECT_FLOAT_EQ(p.BgVolume(), c.after == 1 ? SettingsPanel::kBgVolume : 0.f);
        }
        ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
        p.Seconds(0.5);
        EXPECT_EQ(p.Sprite(c.sound ? kSound : kVibration), c.after == 1 ? "toggle_on" : "toggle_off");
        if (!c.sound) {
            EXPECT_EQ(p.pulses.size(), c.after == 1 ? 1u : 0u);  // the opening pulse obeys it
        }
    }
}

// The shipped build opens a policy page of its own from the content folder (readable offline, no server
// needed); a web address opens as it is; no address, or a page that is not there, says it is missing.
TEST(SettingsPanelTest, PrivacyLinkOpensTheShippedPageOrTheConfiguredAddressOrSaysItIsMissing) {
    const std::string page = std::string("file://") + JD_SOURCE_DIR + "/assets/privacy_policy.html";
    struct Case {
        const char* address;  // null: what the shipped content sets
        std::string opened;   // "" when nothing may open
    } cases[] = {{nullptr, page}, {"https://example.org/privacy", "https://example.org/privacy"}, {"", ""},
                 {"missing_policy.html", ""}, {"../services.json", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address ? c.address : "shipped");
        test::Panels p;
        std::vector<std::string> opened;
        OpenURL::SetLauncher([&](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        p.Build();
        if (c.address) AdsManager::Instance->PrivacyPolicy = c.address;
        ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
        p.Seconds(0.5);
        Trace::ClearCaptured();
        ASSERT_TRUE(p.Click("Canvas/SettingsPanel/Window/Privacy"));
        EXPECT_EQ(p.Clicks(), 1u);
        if (!c.opened.empty()) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened});
            EXPECT_TRUE(p.TraceOf("toast").empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(p.TraceOf("toast").size(), 1u);
        }
        OpenURL::SetLauncher(nullptr);
    }
    // The page is the game's own: it names the game and what it sends.
    std::ifstream in(JD_SOURCE_DIR "/assets/privacy_policy.html");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<title>Jelly Dash: Privacy Policy</title>"), std::string::npos);
    EXPECT_NE(text.find("non-personalised ads"), std::string::npos);
}

TEST(SettingsPanelTest, FrameRateLabelAndQualityByMemory) {
    test::Panels p;
    p.Build();
    ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
    p.Seconds(0.5);
    auto* label = p.At("Canvas/SettingsPanel/Window/FPS")->GetComponent<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text.rfind("FPS: ", 0), 0u) << label->text;
    EXPECT_EQ(label->text, "FPS: 60");  // 1/60 s frames headless, shown as a whole number
    // The fixture's 4096 MB device is tier 3: quality 1, chosen once by the device tuning; a new HUD, as
    // every level load builds one, leaves it so (the HUD's own choice by memory would say 2).
    EXPECT_EQ(Application::qualityLevel, 1);
    DestroyImmediate(p.hud);
    p.hud = Instantiate(Resources::Load("ui/hud"));
    p.Frames(2);
    EXPECT_EQ(Application::qualityLevel, 1);

    struct Case {
        float gb;
        int level;
    };
    for (Case c : {Case{3.0f, 2}, Case{2.9f, 1}, Case{2.0f, 1}, Case{1.9f, 0}, Case{0.5f, 0}, Case{8.f, 2}})
        EXPECT_EQ(performance::QualityFor(c.gb), c.level) << c.gb;
}

// The privacy-options button sits in the settings where the player reaches it, only when the consent
// client requires privacy options; pressing it covers the panel with the loading screen and reopens the
// consent form, and the answer takes the loading screen away.
TEST(SettingsPanelTest, PrivacyOptionsOnlyWhereRequiredAndTheyReopenTheConsentForm) {
    constexpr const char* kOptions = "Canvas/SettingsPanel/Window/PrivacyOptions";
    constexpr const char* kLoading = "Canvas/SettingsPanel/Loading";
    for (auto region : {ConsentClient::Region::Eea, ConsentClient::Region::Other}) {
        const bool eea = region == ConsentClient::Region::Eea;
        SCOPED_TRACE(eea ? "in the region" : "outside the region");
        ConsentClient::Reset();
        ConsentClient::Configure(region, 0.2);
        test::Panels p;
        p.Build();
        bool updated = false;
        ConsentClient::RequestConsentInfoUpdate({}, [&](const std::optional<std::string>&) { updated = true; });
        for (int i = 0; i < 120 && !updated; ++i) p.Frames(1);
        ASSERT_TRUE(updated);

        ASSERT_TRUE(p.Click("Canvas/SettingsButton"));
        p.Seconds(0.5);
        EXPECT_EQ(p.Shown(kOptions), eea);
        EXPECT_TRUE(p.Shown("Canvas/SettingsPanel/Window/Privacy")) << "the policy link stays either way";
        if (!eea) continue;
        EXPECT_FALSE(p.Shown(kLoading));
        ASSERT_TRUE(p.Click(kOptions));
        EXPECT_TRUE(p.Shown(kLoading));
        p.Seconds(0.5);
        ASSERT_NE(ConsentClient::FormObject(), nullptr);
        ASSERT_TRUE(ConsentClient::Answer(false));
        p.Frames(3);
        EXPECT_FALSE(p.Shown(kLoading));
        EXPECT_TRUE(p.Shown(kOptions));
        EXPECT_FALSE(p.Logged("Failed to show privacy options"));
    }
    ConsentClient::Reset();
}
