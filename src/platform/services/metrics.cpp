#include "platform/services/metrics.hpp"

#include <cstdio>
#include <mutex>

#include "platform/core/trace.hpp"

namespace jd {

namespace {
std::mutex g_mutex;
std::string g_path;
}  // namespace

void MetricsClient::SetEventsFile(const std::string& path) {
    std::lock_guard lk(g_mutex);
    g_path = path;
}

void AppendEventsLine(const std::string& jsonLine) {
    std::lock_guard lk(g_mutex);
    if (g_path.empty()) return;
    if (FILE* f = std::fopen(g_path.c_str(), "ab")) {
        std::fwrite(jsonLine.data(), 1, jsonLine.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void MetricsClient::ReportError(std::string_view identifier, std::string_view message) {
    ++errors_;
    TraceEvent("metrics").Field("kind", "error").Field("id", identifier).Field("message", message);
    std::string line = "{\"client\":\"metrics\",\"kind\":\"error\",\"id\":";
    Trace::AppendEscaped(line, identifier);
    line += ",\"message\":";
    Trace::AppendEscaped(line, message);
    line += '}';
    AppendEventsLine(line);
}

void MetricsClient::ReportEvent(std::string_view name, std::string_view paramsJson) {
    ++events_;
    TraceEvent("analytics").Field("channel", "metrics").Field("name", name).Field("params", paramsJson);
    std::string line = "{\"client\":\"metrics\",\"kind\":\"event\",\"name\":";
    Trace::AppendEscaped(line, name);
    line += ",\"params\":";
    Trace::AppendEscaped(line, paramsJson);
    line += '}';
    AppendEventsLine(line);
}

}  // namespace jd
