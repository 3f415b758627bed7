/*
 * Turns the ad settings record into one flat JSON object and back. Writing joins the six members
 * by hand; reading first parses the text into a key map, then takes each member out of the map
 * with a type and range check. Checked values collect in a local record that reaches the caller
 * only once all have passed, so a text takes effect whole or not at all. Key order matters only on
 * the way out.
 */
#include "game/monetization/ads/ads_remote_settings.hpp"

#include <map>

#include "platform/core/log.hpp"
#include "platform/services/remote_config_client.hpp"

namespace jd {

namespace {
// Both upper limits are inclusive: a delay of 3600 is accepted, 3601 is refused.
constexpr int kMaxSeconds = 3600;
constexpr int kMaxLevels = 100000;
}  // namespace

std::string AdsRemoteSettings::ToJson() const {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return Str("{\"ShowInternetPopup\":", b(ShowInternetPopup), ",\"NextInterstitialDelay\":", NextInterstitialDelay,
               ",\"FirstInterstitialDelay\":", FirstInterstitialDelay, ",\"AdBlockerAfterXLevel\":", AdBlockerAfterXLevel,
               ",\"ShowAdBlockerPanel\":", b(ShowAdBlockerPanel), ",\"ShowAdmob\":", b(ShowAdmob), "}");
}

bool AdsRemoteSettings::FromJson(const std::string& text, AdsRemoteSettings& out, std::string& problem, std::string& missing) {
    if (text.size() > kMaxTextBytes) {
        problem = Str("text of ", text.size(), " bytes (at most ", kMaxTextBytes, ")");
        return false;
    }
    std::map<std::string, FlatJsonValue> members;
    if (!ParseFlatJsonObject(text, members, problem)) return false;
    AdsRemoteSettings r;
    missing.clear();
    // An absent key is no failure: the comma expression notes the name and yields true, so the
    // field keeps its default. With two keys absent, missing reads "ShowInternetPopup, ShowAdmob".
    auto flag = [&](const char* key, bool& field) {
        auto it = members.find(key);
        if (it == members.end()) return missing += (missing.empty() ? "" : ", ") + std::string(key), true;
        if (it->second.kind != FlatJsonValue::Kind::Bool) return problem = Str(key, ": expected true or false, got ", it->second.text), false;
        field = it->second.boolean;
        return true;
    };
    auto count = [&](const char* key, int& field, int hi) {
        auto it = members.find(key);
        if (it == members.end()) return missing += (missing.empty() ? "" : ", ") + std::string(key), true;
        // The range is tested before the cast to int, so an oversized number is refused and never
        // narrowed.
        if (it->second.kind != FlatJsonValue::Kind::Integer || it->second.number < 0 || it->second.number > hi)
            return problem = Str(key, ": expected a whole number from 0 to ", hi, ", got ", it->second.text), false;
        field = int(it->second.number);
        return true;
    };
    // The chain stops at the first bad member, so problem names that one alone and missing may
    // then be incomplete.
    if (!flag("ShowInternetPopup", r.ShowInternetPopup) || !count("NextInterstitialDelay", r.NextInterstitialDelay, kMaxSeconds) ||
        !count("FirstInterstitialDelay", r.FirstInterstitialDelay, kMaxSeconds) ||
        !count("AdBlockerAfterXLevel", r.AdBlockerAfterXLevel, kMaxLevels) || !flag("ShowAdBlockerPanel", r.ShowAdBlockerPanel) ||
        !flag("ShowAdmob", r.ShowAdmob))
        return false;
    out = r;
    return true;
}

}  // namespace jd
