#pragma once
// Templates: parsed, immutable trees of objects read from JSON (assets/templates/<path>.json), and
// scenes (assets/scenes/<name>.json) which are the same thing with several roots.
//
// Parsing touches no engine object and may run on any thread. Instantiate builds the objects on the
// main thread inside one engine batch: every object, field and reference exists before the first Awake.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.hpp"

namespace jd {

class GameObject;
class Transform;

class Template {
public:
    struct Data;
    explicit Template(std::shared_ptr<const Data> d) : data_(std::move(d)) {}

    // Path under the templates folder without extension (scenes: the scene file's name).
    const std::string& path() const;
    const std::string& file() const;
    bool isScene() const;
    const std::string& sceneName() const;
    // Objects an instance creates (nested templates expanded).
    size_t objectCount() const;
    // Root object's name ("" when the template could not be read at all).
    std::string rootName() const;
    // Errors found in this file and in the templates it includes.
    std::vector<content::ContentError> errors() const;
    bool ok() const { return errors().empty(); }
    // Logs every error once (content::Report).
    void ReportErrors() const;

    const Data& data() const { return *data_; }

private:
    std::shared_ptr<const Data> data_;
};

// A new instance under `parent` (null: a root of the active scene). worldPositionStays: the template's
// root placement is taken as a world placement instead of a local one. A null template logs an error
// and returns null.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Builds a scene's objects as roots of the active scene; returns the roots.
std::vector<GameObject*> InstantiateScene(const Template& scene);

namespace content {

// Where parsing finds included templates. Implementations cache and must be thread-safe.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // The parsed template at `path` (null when there is no such file). `stack` holds the paths being
    // parsed around this one (for cycle detection); pass it on to ParseTemplateFile.
    virtual std::shared_ptr<const Template> Get(const std::string& path, std::vector<std::string>& stack) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual std::string FileOf(const std::string& path) = 0;
};

// A level is a few hundred kilobytes; a file beyond this is a mistake, not content.
constexpr size_t kMaxContentFileBytes = 64u << 20;

// Parses a file; null only when there is no such file. A file that is not
// valid JSON gives a template without objects whose errors say why.
std::shared_ptr<const Template> ParseTemplateFile(const std::string& file, const std::string& path, bool scene,
                                                  TemplateSource& src, std::vector<std::string>& stack);
std::shared_ptr<const Template> ParseTemplateText(const std::string& text, const std::string& file,
                                                  const std::string& path, bool scene, TemplateSource& src,
                                                  std::vector<std::string>& stack);

}  // namespace content
}  // namespace jd
