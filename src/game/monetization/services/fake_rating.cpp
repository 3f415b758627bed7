/*
 * Runs the star popup and hands good scores to the store's review flow. Rate records a choice and
 * reveals the submit button; OnSubmitFakeRating saves it, hides the popup and calls AppRating for
 * high scores. AppRating prepares a review at Start and keeps it in playReviewInfo until
 * LaunchReview spends it, preparing one on demand if there is none. Its client callbacks only fill
 * shared state, which the routines poll once per frame.
 */
#include "game/monetization/services/fake_rating.hpp"

#include <memory>

#include "game/monetization/services/analytics_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/device/open_url.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/review_client.hpp"

namespace jd {

namespace {
constexpr int kReviewFrom = 4;  // stars that go on to the store's review
}  // namespace

int FakeRating::onetime() { return PlayerPrefs::GetInt("IsRated", 0); }

// A newer copy replaces the older one.
void FakeRating::Awake() {
    if (FakeRating* old = instance.get(); old && old != this) Destroy(old);
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void FakeRating::Start() {
    StarsCount = 0;
    if (Button* b = Submit.get()) {
        // Hidden until Rate is called, so the button cannot submit before a score has been picked.
        b->gameObject()->SetActive(false);
        Ref<FakeRating> self = this;
        submitToken_ = b->onClick.Subscribe([self] {
            if (FakeRating* f = self.get()) f->OnSubmitFakeRating();
        });
    }
}

void FakeRating::ShowFakeRatingPanel() {
    if (onetime() != 0) return;
    if (GameObject* p = Popup.get()) p->SetActive(true);
}

void FakeRating::Close() {
    if (GameObject* p = Popup.get()) p->SetActive(false);
}

bool FakeRating::Shown() const {
    GameObject* p = Popup.get();
    return p && p->activeInHierarchy();
}

void FakeRating::Rate(int count) {
    // With a count of 3, stars 0 to 2 light up and the rest go dark, so a lower second choice also
    // clears earlier stars. The cast keeps the comparison signed.
    for (size_t i = 0; i < stars.size(); ++i)
        if (GameObject* s = stars[i].get()) s->SetActive(int(i) < count);
    StarsCount = count;
    if (Button* b = Submit.get()) b->gameObject()->SetActive(true);
}

void FakeRating::OnSubmitFakeRating() {
    {
        PlayerPrefs::Transaction rated;  // rated with its stars, never one without the other
        PlayerPrefs::SetInt("IsRated", 1);
        AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Rate", std::to_string(StarsCount));
        PlayerPrefs::SetInt("Rating", StarsCount);
    }
    if (GameObject* p = Popup.get()) p->SetActive(false);
    // The transaction's block has ended, so this reads the score just stored: 4 goes on to the
    // store, 3 stops here.
    if (PlayerPrefs::GetInt("Rating", 0) >= kReviewFrom) {
        Log::Debug("Rate Original");
        if (AppRating* r = AppRating::instance.get()) r->RateAndReview();
    }
}

void AppRating::Start() {
    // The first copy stays and a later one removes its whole object, the reverse of
    // FakeRating::Awake, where the newcomer wins. This protects the review already being prepared.
    if (AppRating* live = instance.get(); live && live != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The id is kept so that LaunchReview can stop this preparation if it is still waiting.
    reviewRoutine = StartRoutine(InitReview(false));
}

// The client answers on its thread, while the main thread waits in the frame's input step; the
// routine reads the answer in a later step of that frame.
Routine AppRating::InitReview(bool force) {
    struct Answer {
        bool in = false;
        std::optional<int> info;
    };
    // Shared ownership lets the client's callback write its answer even if the routine has been
    // stopped and its locals are gone.
    auto answer = std::make_shared<Answer>();
    ReviewClient::RequestReviewFlow([answer](std::optional<int> info, const std::string&) {
        answer->info = info;
        // Set after info, because the routine takes this flag as the sign that info can be read.
        answer->in = true;
    });
    while (!answer->in) co_await NextFrame{};
    if (answer->info) {
        Log::Debug("Review Initialized");
        playReviewInfo = answer->info;
    } else if (force) {
        DirectlyOpen();
    }
}

Routine AppRating::LaunchReview() {
    if (!playReviewInfo) {
        // Stops a start-up preparation that is still waiting before the forced one begins, so two
        // routines do not both fill playReviewInfo.
        if (reviewRoutine) StopRoutine(reviewRoutine);
        reviewRoutine = 0;
        co_await InitReview(true);
        if (!playReviewInfo) co_return;  // the forced preparation failed and opened the store page
    }
    Log::Debug("Launching Review");
    // The first member says the client has answered; the second is its error text, empty on
    // success.
    auto state = std::make_shared<std::pair<bool, std::string>>();
    ReviewClient::LaunchReviewFlow(*playReviewInfo, [state](const std::string& e) { *state = {true, e}; });
    while (!state->first) co_await NextFrame{};
    playReviewInfo.reset();  // one prepared review is used once
    if (!state->second.empty()) DirectlyOpen();
}

void AppRating::RateAndReview() { StartRoutine(LaunchReview()); }

void AppRating::DirectlyOpen() {
    if (StorePage.empty()) {
        Log::Error("AppRating: no store page is set; nothing is opened");
        return;
    }
    OpenURL::Open(StorePage);
}

}  // namespace jd
