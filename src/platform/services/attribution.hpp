#pragma once
// Stand-in for the attribution client: ad-revenue records and partner data-sharing settings go to the
// trace ("attribution") and to events.jsonl, as the real client would queue them for upload.
#include <string>
#include <utility>
#include <vector>

namespace jd {

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
};

class AttributionClient {
public:
    static void TrackAdRevenue(const AttributionAdRevenue& record);
    // One partner's granular data-sharing options, tracked as one record.
    static void TrackThirdPartySharing(const std::string& partner,
                                       const std::vector<std::pair<std::string, std::string>>& options);
    static int revenueCount() { return revenues_; }

private:
    static inline int revenues_ = 0;
};

}  // namespace jd
