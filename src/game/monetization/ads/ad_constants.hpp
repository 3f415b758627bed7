#pragma once
// The ad layer's stored switches (logs, privacy policy, first launch) and their keys.

namespace jd {

// Switches and stored flags of the ad layer.
struct AdConstants {
    // Logs of the ad layer: stored "UseLogs" equal to 1, or always in the authoring environment.
    static bool UseLogs();
    // Shows "Logs Enabled", stores 1 under "UseLogs" and flushes the store.
    static void EnableLogs();
    // The privacy policy: accepted when the stored "PrivacyPolicy" is 1.
    static bool PolicyAccepted();
    // Stores 1 under "PrivacyPolicy" and flushes the store.
    static void AcceptPolicy();
};

}  // namespace jd
