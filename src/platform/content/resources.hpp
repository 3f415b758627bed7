#pragma once
// Templates by path, loaded now or in the background.
//
//   auto req = Resources::LoadAsync("levels/level01");
//   co_await Await{req};
//   Instantiate(req->asset(), transform());
//
// Paths are relative to assets/templates/, without extension. Parsed templates are cached. An async
// request made in frame N completes in the main-thread-queue step of frame N+1 (waiting for the worker if
// it is slower), so when a result is seen depends on the game clock only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/template.hpp"
#include "platform/core/routine.hpp"

namespace jd {

class ResourceRequest : public AsyncOperation {
public:
    const std::string& path() const { return path_; }
    // The template once done; null when there is none at the path (or it could not be read).
    std::shared_ptr<const Template> asset() const { return asset_; }

private:
    friend class Resources;
    std::string path_;
    std::shared_ptr<const Template> asset_;
};

class Resources {
public:
    // Errors (and a missing path) are logged once, on the main thread.
    static std::shared_ptr<const Template> Load(std::string_view path);
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    static bool Exists(std::string_view path);
    static void ClearCache();
    // "levels/level01.json" and "/levels/level01" name "levels/level01".
    static std::string NormalizePath(std::string_view path);
    // The cached source of templates (parsing content held in memory resolves includes through it).
    static content::TemplateSource& Source();
};

}  // namespace jd
