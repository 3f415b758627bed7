// libFuzzer target: a remote-configuration answer as a fetch brings it, and the advertising settings read
// from its "AdsSettings" value and from the same text as the stored cache would hold it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/monetization/ads/ads_remote_settings.hpp"
#include "platform/services/remote_config_client.hpp"

#ifndef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

namespace {

// A refusal says why and leaves the record alone; a record read is one that writes and reads back the same.
void CheckAdsSettings(const std::string& text) {
    jd::AdsRemoteSettings out;
    out.NextInterstitialDelay = 77;  // not a default, so an overwritten record shows
    out.ShowAdmob = false;
    const std::string before = out.ToJson();
    std::string problem, missing;
    if (!jd::AdsRemoteSettings::FromJson(text, out, problem, missing)) {
        if (problem.empty() || out.ToJson() != before) __builtin_trap();
        return;
    }
    if (out.NextInterstitialDelay < 0 || out.FirstInterstitialDelay < 0 || out.AdBlockerAfterXLevel < 0) __builtin_trap();
    jd::AdsRemoteSettings again;
    std::string problem2, missing2;
    if (!jd::AdsRemoteSettings::FromJson(out.ToJson(), again, problem2, missing2) || !missing2.empty() ||
        again.ToJson() != out.ToJson())
        __builtin_trap();
}

}  // namespace

extern "C" int JD_FUZZ_ENTRY(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::vector<std::string> skipped;
    if (jd::ParseRemoteAnswer(text, values, skipped)) {
        for (auto& k : skipped)
            if (values.count(k)) __builtin_trap();  // a key is either a value or left out
        if (auto it = values.find("AdsSettings"); it != values.end()) CheckAdsSettings(it->second);
    } else if (!values.empty() || !skipped.empty()) {
        __builtin_trap();
    }
    CheckAdsSettings(text);
    return 0;
}
