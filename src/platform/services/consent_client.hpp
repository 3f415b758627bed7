#pragma once
// Stand-in for the consent client. It answers an information update on its own thread after a delay,
// by the configured region: "eea" (consent required until the player answers the form), "other" (not
// required), "timeout" (never answers) or "error" (answers with an error). The consent form is a real
// panel over the game; the player's answer is written as the IAB TCF v2 strings "IABTCF_PurposeConsents"
// and "IABTCF_gdprApplies" to the application's default key-value store before the form's callback.
// Everything goes to the trace ("consent") and events.jsonl. Main thread unless said otherwise.
#include <functional>
#include <optional>
#include <string>

namespace jd {

class GameObject;

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
    std::string debugGeography;  // "EEA" in test mode, else empty
    std::string testDeviceId;
};

class ConsentClient {
public:
    enum class Status { Unknown, NotRequired, Required, Obtained };
    enum class Region { Eea, Other, Timeout, Error };
    using Done = std::function<void(const std::optional<std::string>& error)>;

    static void Configure(Region region, double latencySeconds);
    // "eea", "other", "timeout" or "error"; anything else is refused with an error (false).
    static bool SetRegion(const std::string& name);
    static Region region();

    // done runs on the client's thread (never, in "timeout").
    static void RequestConsentInfoUpdate(const ConsentRequest& request, Done done);
    static bool CanRequestAds();
    static Status consentStatus();
    static bool PrivacyOptionsRequired();
    // Shows the form when consent is required (else done at once, on the client's thread).
    static void LoadAndShowConsentFormIfRequired(Done done);
    // The form again, to change the answer.
    static void ShowPrivacyOptionsForm(Done done);

    // The form's two answers (its buttons; scripts and tests too). False when no form is shown.
    static bool Answer(bool consent);
    static GameObject* FormObject();

    static void Reset();
};

const char* ConsentStatusName(ConsentClient::Status s);

// The application's default key-value store, where the consent client leaves the IAB strings.
struct DefaultKeyValueStore {
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
};

}  // namespace jd
