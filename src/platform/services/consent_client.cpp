/*
 * Plays a consent flow: an information update sets the status after a delay, a form asks the
 * player, and the answer is stored before the callback is posted. The status starts as Unknown, in
 * which no form opens and ads are not allowed, so RequestConsentInfoUpdate has to come first.
 * Callbacks go through Thread() and therefore run on the client's thread, while the form is built
 * and answered on the main thread. All steps share g.
 */
#include "platform/services/consent_client.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/client_thread.hpp"
#include "platform/services/metrics.hpp"
#include "platform/services/overlay_ui.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

namespace {
using C = ConsentClient;

constexpr int kFormOrder = 1100;
// Purposes 1..10 all allowed, or none.
constexpr const char* kAllPurposes = "1111111111";
constexpr const char* kNoPurposes = "0000000000";
constexpr const char* kStatusKey = "consent_client_status";  // the client's own memory of the answer

// Has no lock of its own: a job writes infoUpdated and status while the thread that released it is
// blocked in ClientThread::ReleaseDue.
struct State {
    C::Region region = C::Region::Other;
    double latency = 0.5;
    bool infoUpdated = false;
    C::Status status = C::Status::Unknown;
    Ref<GameObject> form;
    C::Done formDone;
};
State g;

// Created on first use, so a run that never touches consent makes no client.
ClientThread& Thread() {
    static ClientThread t("consent");
    return t;
}

// Callable from a job as well as from the main thread. The events line is written at once, but the
// trace waits for AfterJobsOnMain, so both texts are copied into strings; a captured view could
// outlive its text.
void Record(std::string_view kind, std::string_view detail = {}) {
    AppendEventsLine("consent", kind, {{"detail", detail}});
    auto trace = [kind = std::string(kind), detail = std::string(detail)] {
        TraceEvent e("consent");
        e.Field("kind", kind);
        if (!detail.empty()) e.Field("detail", detail);
    };
    Thread().AfterJobsOnMain(std::move(trace));
}

// SetRegion compares its input with these names, so changing one changes what it accepts.
const char* RegionName(C::Region r) {
    switch (r) {
        case C::Region::Eea: return "eea";
        case C::Region::Other: return "other";
        case C::Region::Timeout: return "timeout";
        case C::Region::Error: return "error";
    }
    return "other";
}

// Only a stored Obtained counts. Another number, such as one left by a different meaning of the
// key, reads as Unknown and the player is asked again.
C::Status Remembered() {
    int v = PlayerPrefs::GetInt(kStatusKey, int(C::Status::Unknown));
    return v == int(C::Status::Obtained) ? C::Status::Obtained : C::Status::Unknown;
}

// One form at a time: a second request gets an error and leaves the first form and its callback
// untouched. The error is posted, not called here, so that done still runs on the client's thread.
void ShowForm(C::Done done) {
    if (g.form) {
        Record("form_refused", "a form is already shown");
        Thread().Post(0, [done] { if (done) done(std::string("a consent form is already shown")); });
        return;
    }
    using namespace overlay;
    GameObject* root = ScreenRoot("ConsentForm", kFormOrder);
    GameObject* back = Child(root, "Backdrop");
    RectTransform::Of(back)->Stretch();
    AddImage(back, Color(0.f, 0.f, 0.f, 0.6f), "", true);
    GameObject* card = Child(root, "Card");
    RectTransform::Of(card)->SetPoint({0.5f, 0.5f}, {960.f, 1240.f});
    AddImage(card, Color(1.f, 1.f, 1.f, 1.f), "rounded", true);
    Text* title = AddText(card, "Title", {0.5f, 0.9f}, {880.f, 110.f}, "Jelly Dash asks for your consent", 54, true);
    title->color = Color(0.12f, 0.12f, 0.2f, 1.f);
    Text* body = AddText(card, "Body", {0.5f, 0.6f}, {860.f, 480.f},
                         "We and our partners store and read information on your device to show you "
                         "personalised ads and to measure them. You can change your choice at any time "
                         "in the settings.",
                         38);
    body->color = Color(0.25f, 0.25f, 0.3f, 1.f);
    // The buttons capture nothing; Answer finds the form and its callback through g, so a script
    // calling Answer takes the same path as a press.
    AddButton(card, "Consent", {0.5f, 0.25f}, {760.f, 150.f}, Color(0.2f, 0.45f, 0.9f, 1.f), "Consent",
              [] { C::Answer(true); });
    GameObject* no = AddButton(card, "DoNotConsent", {0.5f, 0.1f}, {760.f, 130.f}, Color(0.9f, 0.92f, 0.96f, 1.f),
                               "Do not consent", [] { C::Answer(false); });
    // AddButton makes a white label under the name "Label", which would hardly show on this pale
    // button.
    if (Transform* label = no->transform()->Find("Label"))
        label->gameObject()->GetComponent<Text>()->color = Color(0.2f, 0.45f, 0.9f, 1.f);
    g.form = root;
    g.formDone = std::move(done);
    Record("form_shown");
}
}  // namespace

const char* ConsentStatusName(C::Status s) {
    switch (s) {
        case C::Status::Unknown: return "Unknown";
        case C::Status::NotRequired: return "NotRequired";
        case C::Status::Required: return "Required";
        case C::Status::Obtained: return "Obtained";
    }
    return "Unknown";
}

// The region is taken in any case; a negative or non-finite latency leaves the earlier one in
// force.
void C::Configure(Region region, double latencySeconds) {
    g.region = region;
    if (std::isfinite(latencySeconds) && latencySeconds >= 0) g.latency = latencySeconds;
}

// The match is exact and case-sensitive: "eea" is accepted, "EEA" is refused and the region stays
// as it was.
bool C::SetRegion(const std::string& name) {
    for (Region r : {Region::Eea, Region::Other, Region::Timeout, Region::Error})
        if (name == RegionName(r)) {
            g.region = r;
            return true;
        }
    Log::Error("--consent '" + name + "' refused: expected eea, other, timeout or error");
    return false;
}

C::Region C::region() { return g.region; }

// The debug geography replaces the region for this one request and leaves g.region alone. With
// "EEA" even a configured timeout or error region gets a normal answer.
void C::RequestConsentInfoUpdate(const ConsentRequest& request, Done done) {
    Region region = request.debugGeography == "EEA" ? Region::Eea : g.region;
    Record("info_update", Str("region ", RegionName(region), request.tagForUnderAgeOfConsent ? ", under age" : ""));
    if (region == Region::Timeout) return;  // the answer never comes
    C::Status remembered = Remembered();
    Thread().Post(g.latency, [region, remembered, done = std::move(done)] {
        if (region == Region::Error) {
            Record("info_update_failed", "Network error while updating consent information");
            if (done) done(std::string("Network error while updating consent information"));
            return;
        }
        g.infoUpdated = true;
        // Outside the consent region a remembered answer does not matter. In "eea" a player who
        // answered in an earlier run gets Obtained and sees no form, and a new player gets
        // Required. The error branch above returns before this, so a failed update keeps the
        // earlier status.
        g.status = region == Region::Other ? Status::NotRequired : remembered == Status::Obtained ? Status::Obtained : Status::Required;
        if (region == Region::Other) DefaultKeyValueStore::SetInt("IABTCF_gdprApplies", 0);
        Record("info_updated", ConsentStatusName(g.status));
        if (done) done(std::nullopt);
    });
}

// Obtained means answered, not agreed: after "do not consent" this is true as well, and the
// refusal itself is in the purposes string. Unknown gives false, so ads wait for a first
// successful update.
bool C::CanRequestAds() { return g.status == Status::Obtained || g.status == Status::NotRequired; }
C::Status C::consentStatus() { return g.status; }
bool C::PrivacyOptionsRequired() { return g.infoUpdated && g.region == Region::Eea; }

// Any status but Required, Unknown included, reports no error without showing a form.
void C::LoadAndShowConsentFormIfRequired(Done done) {
    if (g.status != Status::Required) {
        Thread().Post(0, [done] { if (done) done(std::nullopt); });
        return;
    }
    ShowForm(std::move(done));
}

// Does not look at the status, so the form opens again after an answer was obtained.
void C::ShowPrivacyOptionsForm(Done done) {
    if (!PrivacyOptionsRequired()) {
        Thread().Post(0, [done] { if (done) done(std::string("privacy options are not required here")); });
        return;
    }
    ShowForm(std::move(done));
}

// The IAB strings are in the store before the form's callback runs, as the real client writes them.
bool C::Answer(bool consent) {
    GameObject* form = g.form.get();
    if (!form) return false;
    Destroy(form);
    // Cleared at once, so a second press finds no form and returns false instead of answering
    // twice.
    g.form.reset();
    DefaultKeyValueStore::SetString("IABTCF_PurposeConsents", consent ? kAllPurposes : kNoPurposes);
    DefaultKeyValueStore::SetInt("IABTCF_gdprApplies", 1);
    g.status = Status::Obtained;
    PlayerPrefs::SetInt(kStatusKey, int(Status::Obtained));
    Record("form_answered", consent ? "consent" : "do not consent");
    // Moved out of g before posting, so the shared state no longer holds the callback when it runs
    // and a new form can set its own.
    Done done = std::move(g.formDone);
    Thread().Post(0, [done] { if (done) done(std::nullopt); });
    return true;
}

GameObject* C::FormObject() { return g.form.get(); }

// Waiting jobs go first, or an old update could write its status into the fresh state. The stored
// preferences stay, so Remembered still finds an earlier answer.
void C::Reset() {
    Thread().Clear();
    if (GameObject* f = g.form.get(); f && Engine::Current()) Destroy(f);
    g = State{};
}

// Shares the key space of PlayerPrefs, so the IABTCF keys lie beside the game's own and must not
// clash with them.
std::string DefaultKeyValueStore::GetString(const std::string& key, const std::string& fallback) {
    return PlayerPrefs::GetString(key, fallback);
}
int DefaultKeyValueStore::GetInt(const std::string& key, int fallback) { return PlayerPrefs::GetInt(key, fallback); }
void DefaultKeyValueStore::SetString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }
void DefaultKeyValueStore::SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

}  // namespace jd
