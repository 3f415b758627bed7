/*
 * Writes client records as JSON lines to one shared file and mirrors the metrics client's reports
 * in the trace. Other clients call AppendEventsLine too, from their own threads, so a mutex guards
 * the path and the writing. SetEventsFile must come first, since lines are dropped while the path
 * is empty. Reports do not depend on Activate having succeeded.
 */
#include "platform/services/metrics.hpp"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace jd {

namespace {
// Held over the whole write, so lines from different threads do not mix.
std::mutex g_mutex;
std::string g_path;
}  // namespace

void MetricsClient::SetEventsFile(const std::string& path) {
    std::lock_guard lk(g_mutex);
    g_path = path;
}

void AppendEventsLine(std::string_view client, std::string_view kind,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    // Built before the lock is taken, which keeps the locked part to the file work.
    std::string jsonLine = "{\"client\":";
    Trace::AppendEscaped(jsonLine, client);
    jsonLine += ",\"kind\":";
    Trace::AppendEscaped(jsonLine, kind);
    for (auto& [key, value] : fields) {
        jsonLine += ',';
        Trace::AppendEscaped(jsonLine, key);
        jsonLine += ':';
        Trace::AppendEscaped(jsonLine, value);
    }
    jsonLine += '}';
    std::lock_guard lk(g_mutex);
    if (g_path.empty()) return;
    // Opened and closed for each line, so a finished line is out of the program's buffer if it
    // crashes later. Binary mode keeps the newline a single byte. If the file cannot be opened,
    // the line is lost without a message.
    if (FILE* f = std::fopen(g_path.c_str(), "ab")) {
        std::fwrite(jsonLine.data(), 1, jsonLine.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void MetricsClient::ReportError(std::string_view identifier, std::string_view message) {
    ++errors_;
    TraceEvent("metrics").Field("kind", "error").Field("id", identifier).Field("message", message);
    AppendEventsLine("metrics", "error", {{"id", identifier}, {"message", message}});
}

void MetricsClient::ReportEvent(std::string_view name, std::string_view paramsJson) {
    ++events_;
    TraceEvent("analytics").Field("channel", "metrics").Field("name", name).Field("params", paramsJson);
    AppendEventsLine("metrics", "event", {{"name", name}, {"params", paramsJson}});
}

bool MetricsClient::Activate(std::string_view key, bool firstActivationAsUpdate) {
    bool guid = key.size() == 36;
    // Dashes at 8, 13, 18 and 23 give groups of 8-4-4-4-12 hex digits, in either case. The loop
    // ends at the first mismatch. The cast matters because isxdigit is undefined for negative char
    // values.
    for (size_t i = 0; guid && i < key.size(); ++i)
        guid = (i == 8 || i == 13 || i == 18 || i == 23) ? key[i] == '-' : std::isxdigit(static_cast<unsigned char>(key[i])) != 0;
    // A refusal does not undo an earlier activation.
    if (!guid) {
        Log::Error("metrics: the API key is not a 36-character GUID; the metrics client stays inactive");
        return false;
    }
    activated_ = true;
    TraceEvent("metrics").Field("kind", "activate").Field("first_activation_as_update", firstActivationAsUpdate);
    AppendEventsLine("metrics", "activate", {{"first_activation_as_update", firstActivationAsUpdate ? "true" : "false"}});
    return true;
}

void MetricsClient::ReportAdRevenue(double revenue, std::string_view currency, std::string_view adType,
                                    std::string_view network, std::string_view unit, std::string_view placement) {
    // Revenue records count in eventCount along with named events.
    ++events_;
    std::string value;
    // The events line gets the amount narrowed to float, about seven significant digits; the trace
    // call is given the double.
    Trace::AppendFloat(value, float(revenue));
    TraceEvent("revenue").Field("client", "metrics").Field("revenue", revenue).Field("currency", currency)
        .Field("ad_type", adType).Field("network", network).Field("unit", unit).Field("placement", placement);
    AppendEventsLine("metrics", "ad_revenue", {{"revenue", value}, {"currency", currency}, {"ad_type", adType},
                                              {"network", network}, {"unit", unit}, {"placement", placement}});
}

}  // namespace jd
