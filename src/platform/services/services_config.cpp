/*
 * Turns a JSON file into the settings of the service clients, keeping the default where a value is
 * missing or fails its check. Load resets both settings objects, Read walks the known sections
 * through Reader, and the collected problems are reported at the end and decide the result. The
 * same Read runs on throw-away objects for the document checker, so a check and a load judge a
 * file by the same rules. SetFill and SetLatency write over loaded values and so must come after
 * Load.
 */
#include "platform/services/services_config.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/content.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/log.hpp"
#include "platform/services/remote_config_client.hpp"

namespace jd {

namespace {
using nlohmann::json;

// Collects problems instead of stopping at the first. In the typed readers a missing key is no
// problem, while a wrong type adds one and leaves the output untouched.
struct Reader {
    std::string file;
    std::vector<content::ContentError> problems;
    void Problem(const std::string& field, const std::string& what) {
        problems.push_back({file, field, what + "; the built-in value stays"});
    }
    void Number(const json& j, const std::string& at, const char* key, double& out, double lo, double hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The type is tested first because get<double>() throws on a text or an object. Both
        // limits are inclusive: a fill of 1 passes and 1.5 is refused.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
            Problem(at + "/" + key, Str("expected a number from ", lo, " to ", hi, ", got ", it->dump()));
            return;
        }
        out = it->get<double>();
    }
    void Text(const json& j, const std::string& at, const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string()) return Problem(at + "/" + key, "expected a text, got " + it->dump());
        out = it->get<std::string>();
    }
    void Flag(const json& j, const std::string& at, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_boolean()) return Problem(at + "/" + key, "expected true or false, got " + it->dump());
        out = it->get<bool>();
    }
    // Fields are judged one by one, so a bad fill does not stop a good latency from being stored.
    void Network(const json& j, const std::string& at, AdNetworkSettings& n) {
        if (!j.is_object()) return Problem(at, "expected an object");
        Text(j, at, "name", n.name);
        Number(j, at, "initSeconds", n.initSeconds, 0, 600);
        Number(j, at, "fill", n.fill, 0, 1);
        Number(j, at, "latency", n.latency, 0, 600);
        Number(j, at, "adSeconds", n.adSeconds, 0.5, 120);
        Number(j, at, "interstitialUsd", n.interstitialUsd, 0, 100);
        Number(j, at, "rewardedUsd", n.rewardedUsd, 0, 100);
        Number(j, at, "appOpenUsd", n.appOpenUsd, 0, 100);
        Number(j, at, "bannerUsd", n.bannerUsd, 0, 100);
        Number(j, at, "bannerRefreshSeconds", n.bannerRefreshSeconds, 1, 3600);
        Text(j, at, "currency", n.currency);
    }
};
}  // namespace

ServicesConfig& ServicesConfig::Get() {
    static ServicesConfig config;
    return config;
}

namespace {
std::vector<content::ContentError> Read(const std::string& path, ServicesConfig& c, RemoteConfigClient::Settings& rc) {
    Reader r{path, {}};
    std::ifstream in(path);
    if (!in) {
        r.problems.push_back({path, "", "cannot be read; the services keep their built-in settings"});
        return r.problems;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.problems.push_back({path, "", "not a JSON object; the services keep their built-in settings"});
        return r.problems;
    }
    if (auto it = j.find("ads"); it != j.end()) {
        if (!it->is_object()) {
            r.Problem("/ads", "expected an object");
        } else {
            if (auto p = it->find("primary"); p != it->end()) r.Network(*p, "/ads/primary", c.primary);
            if (auto s = it->find("secondary"); s != it->end()) r.Network(*s, "/ads/secondary", c.secondary);
            r.Flag(*it, "/ads", "closeByThemselvesHeadless", c.closeAdsByThemselves);
        }
    }
    r.Text(j, "", "storePage", c.storePage);
    if (auto it = j.find("metrics"); it != j.end()) {
        if (it->is_object())
            r.Text(*it, "/metrics", "apiKey", c.metricsApiKey);
        else
            r.Problem("/metrics", "expected an object");
    }
    if (auto it = j.find("probe"); it != j.end()) {
        if (!it->is_object()) {
            r.Problem("/probe", "expected an object");
        } else {
            r.Text(*it, "/probe", "url", c.probeUrl);
            r.Number(*it, "/probe", "answerSeconds", c.probeAnswerSeconds, 0, 60);
            // rfind with position 0 matches only at the very start of the text. Text has already
            // stored the address by now, so a refused one has to be cleared again.
            if (!c.probeUrl.empty() && c.probeUrl.rfind("https://", 0) != 0) {
                r.Problem("/probe/url", "expected an https address");
                c.probeUrl.clear();
            }
        }
    }
    if (auto it = j.find("remote"); it != j.end()) {
        if (!it->is_object()) {
            r.Problem("/remote", "expected an object");
        } else {
            r.Text(*it, "/remote", "source", rc.source);
            r.Number(*it, "/remote", "answerSeconds", rc.answerSeconds, 0, 60);
            r.Number(*it, "/remote", "connectSeconds", rc.connectSeconds, 0.1, 60);
            r.Number(*it, "/remote", "totalSeconds", rc.totalSeconds, 0.1, 120);
        }
    }
    return r.problems;
}

// Reads into local objects, so checking a file leaves the live settings as they are.
std::vector<content::ContentError> Check(const std::string& file) {
    ServicesConfig scratch;
    RemoteConfigClient::Settings remote;
    return Read(file, scratch, remote);
}
// The variable exists for its initialiser, which registers the checker during static
// initialisation, without a call from elsewhere.
[[maybe_unused]] const int kServicesChecker = content::RegisterDocumentChecker("ads", &Check);
}  // namespace

bool ServicesConfig::Load(const std::string& path) {
    // Both objects are reset before reading, so a key absent from this file cannot keep a value
    // from an earlier Load.
    Get() = ServicesConfig{};
    RemoteConfigClient::settings() = RemoteConfigClient::Settings{};
    auto problems = Read(path, Get(), RemoteConfigClient::settings());
    for (auto& p : problems) content::Report(p);
    return problems.empty();
}

bool ServicesConfig::SetFill(double fill) {
    // NaN fails both range comparisons, so only the isfinite test refuses it.
    if (!std::isfinite(fill) || fill < 0 || fill > 1) {
        Log::Error(Str("--ads-fill ", fill, " refused: expected 0 to 1"));
        return false;
    }
    Get().primary.fill = Get().secondary.fill = fill;
    return true;
}

bool ServicesConfig::SetLatency(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error(Str("--ads-latency ", seconds, " refused: expected 0 or more seconds"));
        return false;
    }
    Get().primary.latency = Get().secondary.latency = seconds;
    return true;
}

}  // namespace jd
