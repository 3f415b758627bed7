/*
 * Turns a list of files and folders into one flat list of content errors. ValidateFiles expands
 * the folders, works out the templates folder and the kind of each file, and hands it to a
 * registered document checker or to the template parser. For parsed files it then follows the
 * templates that fields name, which parsing alone does not load. One FolderSource per templates
 * folder lasts for the whole call, so files that share includes also share the parsed result.
 * Document checkers have to be registered before the call that should use them.
 */
#include "platform/content/validate.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/content/registry.hpp"
#include "platform/content/detail/template_data.hpp"
#include "platform/content/template.hpp"
#include "platform/core/file_text.hpp"

namespace jd::content {
namespace fs = std::filesystem;

namespace {

// Templates of one templates folder, parsed once per validation run.
class FolderSource final : public TemplateSource {
public:
    explicit FolderSource(fs::path dir) : dir_(std::move(dir)) {}
    std::shared_ptr<const Template> Get(const std::string& path, std::vector<std::string>& stack) override {
        {
            std::lock_guard lock(mutex_);
            auto it = cache_.find(path);
            if (it != cache_.end()) return it->second;
        }
        // The lock is not held here: parsing an include comes back into Get on the same thread,
        // and locking a std::mutex twice would deadlock.
        auto t = ParseTemplateFile(FileOf(path), path, false, *this, stack);
        std::lock_guard lock(mutex_);
        // If another thread stored this path meanwhile, emplace keeps the earlier entry and both
        // callers get that one. A null result is cached too, so a missing file is looked for once.
        return cache_.emplace(path, std::move(t)).first->second;
    }
    bool Exists(const std::string& path) override {
        std::error_code ec;
        return fs::is_regular_file(FileOf(path), ec);
    }
    std::string FileOf(const std::string& path) override { return (dir_ / (path + ".json")).string(); }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Template>> cache_;
};

std::map<std::string, DocumentChecker>& Checkers() {
    // A function-local static is built on first use, so a checker can register during static
    // initialisation of any other source file.
    static std::map<std::string, DocumentChecker> m;
    return m;
}

// "scene", "template", or the key of a registered document checker.
std::string KindOf(const std::string& file) {
    std::string text, why;
    // A file that cannot be read or parsed counts as a template, which sends it to the parser and
    // its error messages.
    if (ReadFileText(file, kMaxContentFileBytes, text, why) != FileRead::Ok) return "template";
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return "template";
    // Tested before the checkers, so a file with "objects" is a scene whatever other keys it has.
    // Among several matching checker keys the first in map order wins.
    if (j.contains("objects")) return "scene";
    for (auto& [key, check] : Checkers())
        if (j.contains(key)) return key;
    return "template";
}

// The templates folder for a file, and the file's path inside it (empty when it is not inside).
fs::path TemplatesFor(const fs::path& file, std::string& logical) {
    fs::path abs = fs::absolute(file).lexically_normal();
    // The nearest matching ancestor decides. assets/templates/ui/button.json gives the folder
    // assets/templates and the logical path "ui/button"; assets/scenes/a.json gives
    // assets/templates and leaves the logical path empty.
    for (fs::path p = abs.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (p.filename() == "templates") {
            fs::path rel = abs.lexically_relative(p);
            rel.replace_extension();
            logical = rel.generic_string();
            return p;
        }
        if (p.filename() == "scenes") return p.parent_path() / "templates";
    }
    return fs::absolute(Content::TemplatesDir()).lexically_normal();
}

// Templates named by fields (a catalogue's levels, a spawner's prefab) are loaded only when the game
// runs; check them, and what they name in turn, now.
template <class Add>
void FollowNamed(const Template& start, FolderSource& src, Add& add) {
    std::vector<std::string> todo;
    std::set<const Template::Data*> seen;
    // Gathers the names from a template and everything it includes. The seen set stops a shared
    // include from being walked twice.
    auto collect = [&](auto& self, const Template::Data& d) -> void {
        if (!seen.insert(&d).second) return;
        todo.insert(todo.end(), d.named.begin(), d.named.end());
        for (auto& inc : d.included)
            if (inc) self(self, inc->data());
    };
    collect(collect, start.data());
    std::set<std::string> done;
    while (!todo.empty()) {
        std::string path = std::move(todo.back());
        todo.pop_back();
        // Templates may name each other, so each path is handled once; otherwise the loop would
        // not end.
        if (!done.insert(path).second) continue;
        // A fresh stack for each path: naming a template is not including it, so two that name
        // each other are no include cycle.
        std::vector<std::string> stack;
        auto t = src.Get(path, stack);
        if (!t) continue;  // the field that names it already says it is missing
        for (auto& e : t->errors()) add(e);
        collect(collect, t->data());
    }
}

}  // namespace

std::vector<ContentError> ValidateFiles(const std::vector<std::string>& paths) {
    std::vector<ContentError> out;
    auto add = [&](const ContentError& e) {
        // The same error arrives through every file that includes the faulty template; only the
        // first is kept, in order of discovery.
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    };
    for (auto& p : Registry::Problems()) add({"registry", "", p});

    std::vector<std::string> files;
    for (auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<std::string> found;
            for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path().string());
            // Directory iteration has no fixed order. Only this folder's files are sorted, so the
            // order of the arguments is kept.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else {
            add({p, "", "no such file or folder"});
        }
    }

    std::map<std::string, std::unique_ptr<FolderSource>> sources;
    for (auto& file : files) {
        std::string logical;
        fs::path dir = TemplatesFor(file, logical);
        auto& src = sources[dir.string()];
        if (!src) src = std::make_unique<FolderSource>(dir);
        std::string kind = KindOf(file);
        if (auto c = Checkers().find(kind); c != Checkers().end()) {
            for (auto& e : c->second(file)) add(e);
            // A document with its own checker is neither parsed as a template nor followed for
            // named templates.
            continue;
        }
        bool scene = kind == "scene";
        std::vector<std::string> stack;
        std::shared_ptr<const Template> t;
        std::error_code eq;
        // The logical path lost its extension and FileOf adds ".json", so templates/a.txt would
        // map to a.json. Only when both are the same file on disk may the cached template stand in
        // for it.
        if (!scene && !logical.empty() && fs::equivalent(src->FileOf(logical), file, eq))
            t = src->Get(logical, stack);  // shared with the files that include it
        else
            t = ParseTemplateFile(file, logical.empty() ? fs::path(file).stem().string() : logical, scene, *src, stack);
        if (!t) {
            add({file, "", "cannot be read"});
            continue;
        }
        for (auto& e : t->errors()) add(e);
        FollowNamed(*t, *src, add);
    }
    return out;
}

int RegisterDocumentChecker(const char* topLevelKey, DocumentChecker check) {
    // Registering a key again replaces its checker.
    Checkers()[topLevelKey] = check;
    return 1;
}

}  // namespace jd::content
