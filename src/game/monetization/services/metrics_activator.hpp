#pragma once
// Activates the metrics client once when the application loads, before the rest of the ad layer needs
// it. The API key is a build setting (services.json "metrics"/"apiKey"), not a constant in the code.
#include <string>

namespace jd {

struct MetricsActivator {
    static inline std::string APIKEY;

    static void Activate();
    // "FirstLaunch" is 1 until the first activation has happened: true once, then false.
    static bool IsFirstLaunch();
};

}  // namespace jd
