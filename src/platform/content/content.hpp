#pragma once
// Where content lives on disk, and how content errors are written.
//
//   <root>/scenes/<name>.json      scenes (build order given to ContentScenes::Install)
//   <root>/templates/<path>.json   templates, addressed by path without extension
#include <string>
#include <string_view>
#include <vector>

namespace jd {

namespace content {
// Bounds on what one content file may make the reader do; hostile or mistaken content meets them long
// before the stack or memory runs out. Errors name the setting (the command-line option) to raise.
struct Limits {
    int maxJsonDepth = 128;         // arrays and objects inside each other in one file
    int maxTemplateDepth = 32;      // templates included inside templates
    size_t maxObjects = 200000;     // objects one template or scene expands to, includes counted
    static constexpr const char* kJsonDepthName = "--max-json-depth";
    static constexpr const char* kTemplateDepthName = "--max-template-depth";
    static constexpr const char* kObjectsName = "--max-objects";
    // Beyond these the limits themselves would let the parser's recursion reach the stack's end.
    static constexpr int kMaxJsonDepth = 1000;
    static constexpr int kMaxTemplateDepth = 200;
    // Ten times the default: each object costs the reader a few hundred bytes before it is built.
    static constexpr size_t kMaxObjects = 2000000;
};
}  // namespace content

struct Content {
    // Default: the `assets` folder next to the executable, else the source tree's assets.
    static void SetRoot(std::string path);
    static std::string Root();
    static std::string TemplatesDir();  // <root>/templates
    static std::string ScenesDir();     // <root>/scenes
    // Out-of-range limits are clamped to 1..kMax*. Parsed content is dropped (it may read differently).
    static void SetLimits(const content::Limits& limits);
    static content::Limits GetLimits();
};

namespace content {

// One problem in one content file: `file: /json/pointer: reason`.
struct ContentError {
    std::string file;
    std::string pointer;  // JSON pointer ("" is the whole document)
    std::string reason;
    std::string ToString() const;
    friend bool operator==(const ContentError&, const ContentError&) = default;
};

// Logs the error at error level unless the very same line was logged before (content errors are
// reported once however often the content is loaded or instantiated).
void Report(const ContentError& e);
void ReportLine(const std::string& line);

}  // namespace content
}  // namespace jd
