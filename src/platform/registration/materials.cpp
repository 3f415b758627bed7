// Shared materials are content too: assets/materials.json names them, renderers refer to them by name.
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/content.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/validate.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"

namespace jd {

namespace {
// Turns a JSON list of materials into shared Material objects, and applies a scene's lighting to
// the global render settings. ParseMaterials reads and collects errors without registering
// anything. LoadMaterials reports those errors and hands the results to Materials, while
// CheckMaterials runs the same parse and keeps only the errors, so loading and validating judge a
// file alike. ReadColor writes its output only once the whole array has passed, so a bad colour
// leaves the previous value in place.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Alpha starts at 1, so [1, 0.5, 0] reads as the opaque colour (1, 0.5, 0, 1).
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}
}  // namespace

// An error costs only the level it occurs at: an unreadable document gives an empty list and one
// error, an entry without a usable name is skipped, and a bad field keeps its default while the
// material is still returned.
std::vector<std::shared_ptr<Material>> ParseMaterials(const std::string& path, std::vector<content::ContentError>& errs) {
    std::vector<std::shared_ptr<Material>> out;
    auto report = [&errs](content::ContentError e) { errs.push_back(std::move(e)); };
    std::ifstream in(path);
    if (!in) {
        report({path, "", "cannot open the materials file"});
        return out;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test catches. The checks run left to right, so "materials" is looked up only in an object
    // that has it.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
        report({path, "", "expected an object with a \"materials\" array"});
        return out;
    }
    const auto& list = doc["materials"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& m = list[i];
        // A JSON pointer with a zero-based index: a bad glossiness in the second entry is reported
        // at /materials/1/glossiness.
        std::string ptr = "/materials/" + std::to_string(i);
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || m["name"].get<std::string>().empty()) {
            report({path, ptr, "a material needs a non-empty \"name\""});
            continue;
        }
        auto mat = std::make_shared<Material>();
        mat->name = m["name"].get<std::string>();
        for (auto& [key, v] : m.items()) {
            std::string p = ptr + "/" + key;
            if (key == "name") continue;
            if (key == "color") {
                if (!ReadColor(v, mat->color)) report({path, p, "expected [r, g, b] or [r, g, b, a]"});
            } else if (key == "texture") {
                if (v.is_string()) mat->mainTexture = v.get<std::string>();
                else report({path, p, "expected a texture name"});
            } else if (key == "shader") {
                if (v.is_string() && !v.get<std::string>().empty()) mat->shader = v.get<std::string>();
                else report({path, p, "expected a shader name (Standard, Unlit, Jelly)"});
            } else if (key == "transparency" || key == "glossiness") {
                // Only a non-number is an error; an out-of-range value is clamped, so 1.5 becomes
                // 1. The continue drops this field alone and goes on with the next key.
                if (!v.is_number()) {
                    report({path, p, "expected a number from 0 to 1"});
                    continue;
                }
                (key == "transparency" ? mat->transparency : mat->glossiness) = std::clamp(v.get<float>(), 0.f, 1.f);
            } else if (key == "sky") {
                // Sky materials carry their gradient as colours: [top, horizon, bottom].
                if (!v.is_array() || v.size() != 3) {
                    report({path, p, "expected three colours: top, horizon, bottom"});
                    continue;
                }
                const char* names[3] = {"_SkyTop", "_SkyHorizon", "_SkyBottom"};
                // Each colour is read on its own, so a bad horizon is reported under /sky/1 and
                // the other two are still set.
                for (size_t k = 0; k < 3; ++k) {
                    Color c;
                    if (ReadColor(v[k], c)) mat->SetColor(names[k], c);
                    else report({path, p + "/" + std::to_string(k), "expected [r, g, b]"});
                }
            } else {
                report({path, p, "unknown field '" + key + "' for a material"});
            }
        }
        out.push_back(std::move(mat));
    }
    return out;
}

// Materials with field errors are registered too. Of two entries with the same name the later
// replaces the earlier in the registry, yet both count in the result.
int LoadMaterials(const std::string& path) {
    std::vector<content::ContentError> errs;
    auto mats = ParseMaterials(path, errs);
    for (auto& e : errs) content::Report(e);
    for (auto& m : mats) Materials::Add(m);
    return int(mats.size());
}

static std::vector<content::ContentError> CheckMaterials(const std::string& file) {
    std::vector<content::ContentError> errs;
    ParseMaterials(file, errs);
    return errs;
}
// The initialiser matters for its side effect: it registers the checker during static
// initialisation.
[[maybe_unused]] static const int kMaterialsChecker = content::RegisterDocumentChecker("materials", &CheckMaterials);

// The sky, fog and ambient light of a scene, applied when it wakes.
class SceneLighting final : public Component {
public:
    JD_COMPONENT(SceneLighting)
    std::string skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.f};
    // Copies once into static settings: a field changed afterwards does not reach RenderSettings,
    // and of several such components the last to wake wins.
    void Awake() override {
        RenderSettings::skybox = skybox;
        RenderSettings::fog = fog;
        RenderSettings::fogColor = fogColor;
        RenderSettings::fogStartDistance = fogStartDistance;
        RenderSettings::fogEndDistance = fogEndDistance;
        RenderSettings::ambientLight = ambientLight;
    }
};

JD_REGISTER_COMPONENT(SceneLighting) {
    t.Field("skybox", &SceneLighting::skybox);
    t.Field("fog", &SceneLighting::fog);
    t.Field("fogColor", &SceneLighting::fogColor);
    t.Field("fogStartDistance", &SceneLighting::fogStartDistance);
    t.Field("fogEndDistance", &SceneLighting::fogEndDistance);
    t.Field("ambientLight", &SceneLighting::ambientLight);
}

}  // namespace jd
