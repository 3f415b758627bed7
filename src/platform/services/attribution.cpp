/*
 * Writes ad-revenue and partner-sharing calls twice with the same fields, as one trace event and
 * one line of the shared events file. All is static, and the state kept is one plain counter of
 * revenue records.
 */
#include "platform/services/attribution.hpp"

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

void AttributionClient::TrackAdRevenue(const AttributionAdRevenue& r) {
    ++revenues_;
    std::string value = Str(r.revenue);
    TraceEvent("attribution").Field("kind", "ad_revenue").Field("source", r.source).Field("revenue", r.revenue)
        .Field("currency", r.currency).Field("network", r.network).Field("unit", r.unit);
    AppendEventsLine("attribution", "ad_revenue", {{"source", r.source}, {"revenue", value}, {"currency", r.currency},
                                                  {"network", r.network}, {"unit", r.unit}});
}

void AttributionClient::TrackThirdPartySharing(const std::string& partner,
                                               const std::vector<std::pair<std::string, std::string>>& options) {
    // Keeps the caller's order and repeated keys; an empty list gives {}.
    std::string text = "{";
    for (size_t i = 0; i < options.size(); ++i) {
        if (i) text += ',';
        Trace::AppendEscaped(text, options[i].first);
        text += ':';
        Trace::AppendEscaped(text, options[i].second);
    }
    text += '}';
    // The trace takes the text through Raw, while the events line holds it as one escaped string,
    // since AppendEventsLine escapes each value.
    TraceEvent("attribution").Field("kind", "third_party_sharing").Field("partner", partner).Raw("options", text);
    AppendEventsLine("attribution", "third_party_sharing", {{"partner", partner}, {"options", text}});
}

}  // namespace jd
