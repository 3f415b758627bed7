/*
 * Keeps parsed templates and scenes in one process-wide cache and hands them out, either at once
 * or in a later frame. A direct load normalizes the path, takes the template from the cache or
 * parses its file, then reports its errors and turns an empty result into null. A background load
 * runs the same parse through std::async and registers a per-frame system that collects the
 * result, reports it and completes the request. One mutex guards both maps, because workers and
 * the main thread use them at the same time.
 */
#include "platform/content/resources.hpp"

#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "platform/content/detail/scene_cache.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/threads.hpp"
#include "platform/core/time.hpp"

namespace jd {
namespace fs = std::filesystem;

namespace {

// Parsed templates and scenes of the content root. Parsing happens outside the lock; when two threads
// parse the same file at once the first result stored wins (parsing is pure, both are equal).
class Cache final : public content::TemplateSource {
public:
    std::shared_ptr<const Template> Get(const std::string& path, std::vector<std::string>& stack) override {
        {
            std::lock_guard lock(mutex_);
            auto it = templates_.find(path);
            if (it != templates_.end()) return it->second;
        }
        // The lock must be released here: the parser calls back into Get for each included
        // template, and a std::mutex cannot be locked again by the thread that holds it.
        auto t = content::ParseTemplateFile(FileOf(path), path, false, *this, stack);
        std::lock_guard lock(mutex_);
        // A null for a missing file is stored as well, so later calls return it without touching
        // the disk until Clear.
        return templates_.emplace(path, std::move(t)).first->second;
    }
    // Separates "not looked up yet" from "known to be missing": true with a null `out` means a
    // cached miss.
    bool Peek(const std::string& path, std::shared_ptr<const Template>& out) {
        std::lock_guard lock(mutex_);
        auto it = templates_.find(path);
        if (it == templates_.end()) return false;
        out = it->second;
        return true;
    }
    bool Exists(const std::string& path) override {
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        // The disk is asked, not the cache.
        std::error_code ec;
        return fs::is_regular_file(FileOf(path), ec);
    }
    std::string FileOf(const std::string& path) override {
        return (fs::path(Content::TemplatesDir()) / (path + ".json")).string();
    }
    std::shared_ptr<const Template> Scene(const std::string& name, std::string& file) {
        file = (fs::path(Content::ScenesDir()) / (name + ".json")).string();
        {
            std::lock_guard lock(mutex_);
            auto it = scenes_.find(name);
            if (it != scenes_.end()) return it->second;
        }
        std::vector<std::string> stack;
        auto t = content::ParseTemplateFile(file, name, true, *this, stack);
        std::lock_guard lock(mutex_);
        return scenes_.emplace(name, std::move(t)).first->second;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        templates_.clear();
        scenes_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::string, std::shared_ptr<const Template>> scenes_;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

// Main thread: report what went wrong and hand out only usable templates.
std::shared_ptr<const Template> Deliver(const std::string& path, const std::shared_ptr<const Template>& t) {
    content::Registry::ReportProblemsOnce();
    if (!t) {
        content::ReportLine("resources: no template '" + path + "' (" + TheCache().FileOf(path) + ")");
        return nullptr;
    }
    t->ReportErrors();
    // A template with some errors is still delivered as long as one object survived.
    return t->objectCount() ? t : nullptr;
}

struct PendingLoad {
    std::future<std::shared_ptr<const Template>> work;
    std::shared_ptr<const Template> result;
    int64_t dueFrame = 0;
    EventToken token = 0;
    bool done = false;
};

}  // namespace

void ResetContentCaches() { TheCache().Clear(); }

namespace content::detail {
std::shared_ptr<const Template> ParsedScene(const std::string& name, std::string& fileOut) {
    return TheCache().Scene(name, fileOut);
}
}  // namespace content::detail

std::string Resources::NormalizePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    // "levels\level01.json" becomes "levels/level01". The size test leaves a bare ".json" whole
    // instead of making it empty.
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    return p;
}

content::TemplateSource& Resources::Source() { return TheCache(); }

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
    std::string p = NormalizePath(path);
    std::vector<std::string> stack;
    return Deliver(p, TheCache().Get(p, stack));
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto req = std::make_shared<ResourceRequest>();
    req->path_ = NormalizePath(path);
    Engine* engine = Engine::Current();
    if (!engine) {  // no frames to wait for
        req->asset_ = Load(req->path_);
        req->Complete();
        return req;
    }
    auto pending = std::make_shared<PendingLoad>();
    pending->dueFrame = Time::frameCount + 1;
    // On a hit, even a cached null, `work` stays without shared state and the callback skips it.
    if (!TheCache().Peek(req->path_, pending->result)) {
        std::string p = req->path_;
        // Without threads (the browser) it is parsed on the main thread in the frame that takes it.
        pending->work = std::async(kThreads ? std::launch::async : std::launch::deferred, [p] {
            std::vector<std::string> stack;
            return TheCache().Get(p, stack);
        });
    }
    pending->token = engine->AddSystem(Phase::MainThreadQueue, [pending, req, engine] {
        // The frame test also ensures that `token` has been assigned before it is used below, even
        // if the system runs in the frame that added it.
        if (pending->done || Time::frameCount < pending->dueFrame) return;
        pending->done = true;
        engine->RemoveSystem(Phase::MainThreadQueue, pending->token);
        if (pending->work.valid()) {
            try {
                // This waits for a running worker or runs the deferred parse right here. An
                // exception from the parse comes out of get(); the result then stays null and the
                // request still completes, so nobody waits forever.
                pending->result = pending->work.get();
            } catch (const std::exception& e) {
                Log::Error("resources: loading '" + req->path_ + "' failed: " + e.what());
            }
        }
        req->asset_ = Deliver(req->path_, pending->result);
        req->Complete();
    });
    return req;
}

bool Resources::Exists(std::string_view path) { return TheCache().Exists(NormalizePath(path)); }

void Resources::ClearCache() { TheCache().Clear(); }

}  // namespace jd
