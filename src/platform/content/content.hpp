#pragma once
// Where content lives on disk, and how content errors are written.
//
//   <root>/scenes/<name>.json      scenes (build order given to ContentScenes::Install)
//   <root>/templates/<path>.json   templates, addressed by path without extension
#include <string>
#include <string_view>
#include <vector>

namespace jd {

struct Content {
    // Default: the `assets` folder next to the executable, else the source tree's assets.
    static void SetRoot(std::string path);
    static std::string Root();
    static std::string TemplatesDir();  // <root>/templates
    static std::string ScenesDir();     // <root>/scenes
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
