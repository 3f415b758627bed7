#pragma once
#include <string>

namespace jd {

// The analytics front of the ad layer. The placement of the ad being shown is kept for error reports.
class AnalyticsManager {
public:
    static inline std::string PlacementName;
};

}  // namespace jd
