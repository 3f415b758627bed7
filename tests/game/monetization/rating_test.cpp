#include <gtest/gtest.h>

#include "fixtures/game_world.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/device/open_url.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/review_client.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/selectable.hpp"

using namespace jd;

namespace {
// The rating popup and the review as the services template builds them.
struct RatingWorld : test::GameWorld {
    explicit RatingWorld(bool failRequest = false, bool failLaunch = false) {
        Content::SetRoot(JD_SOURCE_DIR "/assets");
        Resources::ClearCache();
        FakeRating::instance.reset();
        AppRating::instance.reset();
        ReviewClient::Reset();
        ReviewClient::settings().latency = 0.2;
        ReviewClient::settings().failRequest = failRequest;
        ReviewClient::settings().failLaunch = failLaunch;
        AppRating::StorePage = "https://store.example/details?id=jellydash";
        OpenURL::SetLauncher([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        Screen::width = 1080;
        Screen::height = 1920;
        Make("EventSystem")->AddComponent<EventSystem>();
        root = Instantiate(Resources::Load("game/services"));
        Frames(1);
    }
    ~RatingWorld() {
        OpenURL::SetLauncher(nullptr);
        ReviewClient::Reset();
    }
    static bool Shown(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        return go && go->activeInHierarchy();
    }
    int Filled() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += Shown("Services/FakeRating/Popup/Card/Star" + std::to_string(i) + "/Filled");
        return n;
    }
    int ReviewLaunches() const {
        int n = 0;
        for (auto& l : TraceOf("review")) n += l.find(R"("kind":"launch")") != std::string::npos;
        return n;
    }
    GameObject* root;
    std::vector<std::string> opened;
};
}  // namespace

// Stars are chosen on the popup (Submit appears only then); submitting stores the count, reports it and
// closes the popup for good; four or five stars go on to the store's review, three do not.
TEST(RatingTest, StarsAreSubmittedOnceAndOnlyFourOrFiveGoToTheReview) {
    for (int stars : {3, 4, 5}) {
        SCOPED_TRACE(stars);
        RatingWorld w;
        FakeRating* rating = FakeRating::instance.get();
        ASSERT_NE(rating, nullptr);
        rating->ShowFakeRatingPanel();
        ASSERT_TRUE(RatingWorld::Shown("Services/FakeRating/Popup"));
        EXPECT_FALSE(RatingWorld::Shown("Services/FakeRating/Popup/Card/Submit"));
        w.Seconds(0.4);  // the card has popped in under the finger
        ASSERT_TRUE(ui::ClickByPath("Services/FakeRating/Popup/Card/Star" + std::to_string(stars)));
        EXPECT_EQ(w.Filled(), stars);
        ASSERT_TRUE(ui::ClickByPath("Services/FakeRating/Popup/Card/Submit"));
        w.Seconds(1);
        EXPECT_FALSE(RatingWorld::Shown("Services/FakeRating/Popup"));
        EXPECT_EQ(PlayerPrefs::GetInt("IsRated", 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Rating", 0), stars);
        EXPECT_NE(w.TraceOf("analytics").back().find(R"({\"Rate\":\")" + std::to_string(stars) + R"(\"})"), std::string::npos);
        EXPECT_EQ(w.ReviewLaunches(), stars >= 4 ? 1 : 0);
        EXPECT_TRUE(w.opened.empty());
        rating->ShowFakeRatingPanel();
        EXPECT_FALSE(RatingWorld::Shown("Services/FakeRating/Popup")) << "never again";
    }
}

// "Not now" closes the popup without a rating: nothing is stored or reported, and the next offer shows
// it again. While it is up its backdrop takes the touches meant for what is under it.
TEST(RatingTest, NotNowClosesThePopupUnratedAndTheNextOfferShowsItAgain) {
    RatingWorld w;
    GameObject* under = w.Make("Under");
    RectTransform::Of(under)->Stretch();
    under->AddComponent<Canvas>();
    GameObject* button = w.Make("Button", under->transform());
    RectTransform::Of(button)->SetPoint({0.5f, 0.5f}, {400.f, 200.f});
    button->AddComponent<Image>();
    int pressed = 0;
    button->AddComponent<Button>()->onClick.Subscribe([&] { ++pressed; });
    FakeRating* rating = FakeRating::instance.get();
    ASSERT_NE(rating, nullptr);
    rating->ShowFakeRatingPanel();
    w.Seconds(0.4);
    EXPECT_FALSE(ui::ClickByPath("Under/Button")) << "the popup is over it";
    EXPECT_EQ(pressed, 0);
    ASSERT_TRUE(ui::ClickByPath("Services/FakeRating/Popup/Card/Close"));
    w.Frames(1);
    EXPECT_FALSE(RatingWorld::Shown("Services/FakeRating/Popup"));
    EXPECT_TRUE(ui::ClickByPath("Under/Button"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IsRated", 0), 0);
    EXPECT_TRUE(w.TraceOf("analytics").empty());
    rating->ShowFakeRatingPanel();
    EXPECT_TRUE(RatingWorld::Shown("Services/FakeRating/Popup"));
}

// A review launched before its preparation finished prepares again first; a failed launch, or a failed
// forced preparation, opens the store page instead.
TEST(RatingTest, AReviewThatCannotRunOpensTheStorePage) {
    {
        RatingWorld w;
        AppRating::instance->RateAndReview();  // preparation still on its way
        w.Seconds(1);
        EXPECT_EQ(w.ReviewLaunches(), 1);
        EXPECT_TRUE(w.opened.empty());
    }
    for (bool failRequest : {false, true}) {
        SCOPED_TRACE(failRequest ? "preparation fails" : "launch fails");
        RatingWorld w(failRequest, !failRequest);
        w.Seconds(0.5);
        AppRating::instance->RateAndReview();
        w.Seconds(1);
        ASSERT_EQ(w.opened.size(), 1u);
        EXPECT_EQ(w.opened[0], "https://store.example/details?id=jellydash");
    }
}
