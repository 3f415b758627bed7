// Reading templates and scenes from JSON into their parsed form. Every problem becomes a ContentError
// with the file, the JSON pointer and the reason; the reader skips what is bad and keeps the rest.
#include "platform/content/template.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "platform/content/detail/json_reader.hpp"
#include "platform/content/detail/template_data.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"

namespace jd {

using namespace content;
using namespace content::detail;
using json = content::detail::JValue;

// ---- Template ----

const std::string& Template::path() const { return data_->path; }
const std::string& Template::file() const { return data_->file; }
bool Template::isScene() const { return data_->scene; }
const std::string& Template::sceneName() const { return data_->sceneName; }
// Zero marks a template that cannot be instantiated: its file could not be read, its text was not
// valid JSON, it passed the object limit, or it yielded no object.
size_t Template::objectCount() const { return data_->nodes.size(); }
std::string Template::rootName() const { return data_->nodes.empty() ? std::string() : data_->nodes[0].name; }

namespace {
// Goes through the includes depth first, with a template's own errors ahead of those of its
// includes. `seen` holds data addresses, so a template reached by several routes is visited once.
void CollectErrors(const Template::Data& d, std::vector<ContentError>& out, std::set<const Template::Data*>& seen) {
    if (!seen.insert(&d).second) return;
    // Equal errors do occur: when one template is included twice and the same outward reference
    // fails for both copies, both errors carry the original file and pointer. Only the first is
    // kept.
    for (auto& e : d.errors)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    for (auto& inc : d.included)
        if (inc) CollectErrors(inc->data(), out, seen);
}
}  // namespace

std::vector<ContentError> Template::errors() const {
    std::vector<ContentError> out;
    std::set<const Data*> seen;
    CollectErrors(*data_, out, seen);
    return out;
}

void Template::ReportErrors() const {
    for (auto& e : errors()) Report(e);
}

namespace content {
namespace {

// The key "a/b~c" becomes "a~1b~0c", so a slash inside a key is not taken for a separator in the
// pointer.
std::string Escape(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
// A JSON pointer, built only when something needs to be said about the place.
struct Ptr {
    // Each link points to its parent's link, and `key` only views text owned elsewhere, so a Ptr
    // must not outlive the calls that built it or the JSON document. Whatever has to last stores
    // Str() instead.
    const Ptr* up = nullptr;  // null: the whole document
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
    // Recursion puts the outermost part first: "objects", index 2, "name" gives "/objects/2/name".
    // The document itself gives an empty string.
    std::string Str() const {
        if (!up) return {};
        std::string s = up->Str();
        s += '/';
        s += isIndex ? std::to_string(index) : Escape(key);
        return s;
    }
};
Ptr Join(const Ptr& p, std::string_view key) { return Ptr{&p, key, 0, false}; }
Ptr Join(const Ptr& p, size_t i) { return Ptr{&p, {}, i, true}; }

const char* Kind(const json& j) {
    switch (j.type()) {
        case JType::Null: return "null";
        case JType::Bool: return "a boolean";
        case JType::Int: return "an integer";
        case JType::Float: return "a number";
        case JType::String: return "a string";
        case JType::Array: return "an array";
        case JType::Object: return "an object";
    }
    return "something else";
}

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty path gives one empty part. Walk
// skips them, so an empty path names the place where the walk starts.
std::vector<std::string> SplitPath(const std::string& p) {
    std::vector<std::string> out;
    size_t s = 0;
    while (s <= p.size()) {
        size_t e = p.find('/', s);
        if (e == std::string::npos) e = p.size();
        out.push_back(p.substr(s, e - s));
        s = e + 1;
    }
    return out;
}

// With a stack of "a", "b" and last "a" this reads "a -> b -> a", which shows the whole loop in
// the error.
std::string Chain(const std::vector<std::string>& stack, const std::string& last) {
    std::string s;
    for (auto& p : stack) s += p + " -> ";
    return s + last;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns one JSON document into a flat list of nodes linked by index. The first pass reads objects
// and copies in included templates, and only records references as paths. The second pass,
// Resolve, turns those paths into node indexes; it has to wait until the tree is complete, because
// a reference may name an object that stands later in the file. One Parser serves one document,
// while the include stack is shared with the parsers of nested templates.
class Parser {
public:
    Parser(Template::Data& d, TemplateSource& src, std::vector<std::string>& stack)
        : d_(d), src_(src), stack_(stack) {}

    void Document(const json& j) {
        if (d_.scene) {
            // In a scene, paths start above the top-level objects, so -1 stands for the scene
            // itself.
            rootStart_ = -1;
            if (!j.is_object()) {
                Error(root_, "a scene is an object {\"name\": ..., \"objects\": [...]}");
                return;
            }
            bool haveObjects = false;
            for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
                Ptr p = Join(root_, k);
                if (k == "name") {
                    if (v.is_string())
                        d_.sceneName = v.get<std::string>();
                    else
                        Wrong(p, "a string", v);
                } else if (k == "objects") {
                    if (!v.is_array()) {
                        Wrong(p, "an array of objects", v);
                        continue;
                    }
                    haveObjects = true;
                    for (size_t i = 0; i < v.size(); ++i) Node(v[i], Join(p, i), -1);
                } else {
                    Error(p, "unknown key '" + std::string(k) + "' (a scene has name and objects)");
                }
            }
            if (!haveObjects) Error(root_, "missing \"objects\"");
        } else {
            // A template is a single object, so its root lands at index 0. Instance depends on
            // that when it treats node 0 of an included template as the root.
            rootStart_ = 0;
            Node(j, root_, -1);
        }
        // The errors stay, but no node does, so callers see a template without objects. Resolve is
        // skipped because the tree its paths refer to is gone.
        if (overLimit_) {
            d_.nodes.clear();
            d_.nodes.shrink_to_fit();
            return;
        }
        Resolve();
    }

private:
    void Error(const Ptr& ptr, std::string reason) { d_.errors.push_back({d_.file, ptr.Str(), std::move(reason)}); }
    // The constant false lets a reader report and give up in one statement, as in `return
    // Wrong(...)`.
    bool Wrong(const Ptr& ptr, const char* want, const json& got) {
        Error(ptr, Str("expected ", want, ", got ", Kind(got)));
        return false;
    }

    std::vector<NodeDesc>& nodes() { return d_.nodes; }

    // A parent is added before its children, so its index is lower than theirs. Links are indexes
    // because growing the vector moves the nodes and would break pointers to them.
    int AddNode(int parent) {
        int idx = int(nodes().size());
        nodes().emplace_back();
        nodes()[size_t(idx)].parent = parent;
        if (parent >= 0) nodes()[size_t(parent)].children.push_back(idx);
        return idx;
    }

    // ---- objects ----

    int Node(const json& j, const Ptr& ptr, int parent) {
        if (!j.is_object()) {
            Wrong(ptr, "an object", j);
            return -1;
        }
        // An instance takes its own route before a node is added here, since its root node comes
        // from the included template.
        if (j.contains("template")) return Instance(j, ptr, parent);
        // Once the limit has been passed, the remaining plain objects are skipped silently, so the
        // limit is reported once and not for each of them.
        if (overLimit_) return -1;
        // The test comes before the node is added, so exactly maxObjects nodes are allowed: with a
        // limit of 100, the 100th is accepted and the 101st stops the build.
        if (nodes().size() >= limits_.maxObjects) {
            // The template's own objects count as its includes do; a partial tree would look like content that works.
            Error(ptr, Str("this object makes more than ", limits_.maxObjects, " objects (the limit ", Limits::kObjectsName,
                           "); this ", d_.scene ? "scene" : "template", " is not built"));
            overLimit_ = true;
            return -1;
        }
        int idx = AddNode(parent);
        bool named = false;
        const json* comps = nullptr;
        const json* kids = nullptr;
        // Simple values are stored at once, while components and children are only noted and read
        // by Finish. The order of the keys in the file therefore does not matter, and no child is
        // added while a node is still held by reference in Common.
        for (const JMember& jm_ : j)
            if (!Common(jm_.key, jm_.value, ptr, idx, named, comps, kids))
                Error(Join(ptr, jm_.key), "unknown key '" + std::string(jm_.key) +
                                        "' (an object has name, tag, layer, active, trace, transform, components, "
                                        "children, or template)");
        if (!named) {
            Error(ptr, "missing \"name\"");
            nodes()[size_t(idx)].name = "GameObject";
        }
        Finish(ptr, idx, comps, kids);
        return idx;
    }

    // An instance of another template, with overrides.
    int Instance(const json& j, const Ptr& ptr, int parent) {
        const json& tj = *j.find("template");
        Ptr tp = Join(ptr, "template");
        if (!tj.is_string()) {
            Wrong(tp, "a template path", tj);
            return -1;
        }
        std::string path = tj.get<std::string>();
        // The stack holds the paths being parsed right now, outermost first and including this
        // document. Finding the path there means that following it would never end.
        if (std::find(stack_.begin(), stack_.end(), path) != stack_.end()) {
            Error(tp, "template '" + path + "' includes itself (" + Chain(stack_, path) + ")");
            return -1;
        }
        // The stack already counts this document. With a limit of 4 and four documents open, the
        // innermost one cannot include a fifth.
        if (stack_.size() >= size_t(limits_.maxTemplateDepth)) {
            Error(tp, Str("template '", path, "' would nest templates deeper than ", limits_.maxTemplateDepth,
                          " (the limit ", Limits::kTemplateDepthName, "); left out"));
            return -1;
        }
        if (overLimit_) return -1;
        // If the template is not cached yet, this parses it with the same stack, which is what
        // makes indirect loops visible. A successful parse takes its own entry off again before
        // returning.
        auto nested = src_.Get(path, stack_);
        if (!nested) {
            Error(tp, "template '" + path + "' not found (" + src_.FileOf(path) + ")");
            return -1;
        }
        // Recorded before the checks below, so that errors inside the included template are
        // reported even when it contributes no objects. Its errors are not copied; CollectErrors
        // reaches them through this list.
        d_.included.push_back(nested);
        const Template::Data& nd = nested->data();
        if (nd.scene || nd.nodes.empty()) {
            Error(tp, "template '" + path + "' has no objects to instantiate");
            return -1;
        }
        // The sum is tested before anything is copied. With a limit of 100 and 97 nodes present, a
        // template of 3 fits and one of 4 stops the build.
        if (nodes().size() + nd.nodes.size() > limits_.maxObjects) {
            // Everything is dropped: a partial expansion would look like content that works.
            Error(tp, Str("including template '", path, "' makes more than ", limits_.maxObjects, " objects (the limit ",
                          Limits::kObjectsName, "); this ", d_.scene ? "scene" : "template", " is not built"));
            overLimit_ = true;
            return -1;
        }
        // Copied nodes keep their order and move up by `base`. With base 5, included node 2 under
        // parent 1 becomes node 7 under parent 6, and its child indexes shift in the same way.
        // Only the included root gets its parent from this tree.
        int base = int(nodes().size());
        for (size_t k = 0; k < nd.nodes.size(); ++k) {
            // A copy is needed, because the included template is cached and shared by everything
            // that includes it.
            NodeDesc n = nd.nodes[k];
            n.parent = k == 0 ? parent : n.parent + base;
            for (int& c : n.children) c += base;
            for (auto& comp : n.components) {
                // References and event calls carry node indexes too, so they have to move along
                // with the nodes they point to.
                for (auto& r : comp.refs) Remap(r.target, base, parent);
                for (auto& e : comp.events) Remap(e.target, base, parent);
            }
            nodes().push_back(std::move(n));
        }
        // The loop set the root's parent, but the parent's child list must learn of it as well, or
        // Walk and later readers of the list would not find the instance.
        if (parent >= 0) nodes()[size_t(parent)].children.push_back(base);
        // The copied root already has a name, so "name" is optional here and replaces that name
        // when given.
        bool named = true;
        const json* comps = nullptr;
        const json* kids = nullptr;
        for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
            if (k == "template") continue;
            if (!Common(k, v, ptr, base, named, comps, kids))
                Error(Join(ptr, k), "unknown key '" + std::string(k) +
                                        "' (a template instance has template, name, tag, layer, active, trace, "
                                        "transform, components, children)");
        }
        // Components and children written on the instance are appended after the ones that came
        // with the included template.
        Finish(ptr, base, comps, kids);
        return base;
    }

    // An included template was resolved on its own, so its targets are either fixed to a node or
    // left open above its root. A fixed target only shifts, and it keeps pointing to the same node
    // even if the instance renames it.
    static void Remap(RefTarget& t, int base, int parent) {
        if (t.state == RefTarget::State::Static) {
            t.node += base;
        } else if (t.state == RefTarget::State::Dynamic) {
            // Above the included template's root is this template's parent of the instance.
            t.state = RefTarget::State::Pending;
            // For "../Door" the included template left just "Door" to be walked. Starting at the
            // instance's parent, Resolve now looks for "Door" among that parent's children, or
            // among the top-level objects of a scene when the parent is -1.
            t.start = parent;
        }
    }

    // False means only that the key is unknown, and the caller words that error, since objects and
    // instances allow different keys. A known key with a bad value is reported here and still
    // returns true; the old value stays.
    bool Common(std::string_view k, const json& v, const Ptr& ptr, int idx, bool& named,
                const json*& comps, const json*& kids) {
        Ptr p = Join(ptr, k);
        // Holding a reference is possible because nothing called from here adds nodes.
        NodeDesc& n = nodes()[size_t(idx)];
        if (k == "name") {
            if (v.is_string()) {
                n.name = v.get<std::string>();
                named = true;
            } else {
                Wrong(p, "a string", v);
            }
        } else if (k == "tag") {
            if (v.is_string())
                n.tag = v.get<std::string>();
            else
                Wrong(p, "a string", v);
        } else if (k == "layer") {
            // The range is tested on the 64-bit value before narrowing. Otherwise 4294967299,
            // which is 2^32 + 3, could pass as layer 3.
            if (!v.is_number_integer())
                Wrong(p, "an integer", v);
            else if (v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                Error(p, "a layer is 0 to 31");
            else
                n.layer = v.get<int>();
        } else if (k == "active") {
            if (v.is_boolean())
                n.active = v.get<bool>();
            else
                Wrong(p, "true or false", v);
        } else if (k == "trace") {
            if (v.is_boolean())
                n.trace = v.get<bool>();
            else
                Wrong(p, "true or false", v);
        } else if (k == "transform") {
            Placement(v, p, n);
        } else if (k == "components") {
            if (v.is_array())
                comps = &v;
            else
                Wrong(p, "an array of components", v);
        } else if (k == "children") {
            if (v.is_array())
                kids = &v;
            else
                Wrong(p, "an array of objects", v);
        } else {
            return false;
        }
        return true;
    }

    void Finish(const Ptr& ptr, int idx, const json* comps, const json* kids) {
        if (comps) {
            Ptr cp = Join(ptr, "components");
            // A component that fails to read is left out, and the ones after it move up. The rest
            // of the object stands.
            for (size_t i = 0; i < comps->size(); ++i) {
                ComponentDesc c;
                if (Component((*comps)[i], Join(cp, i), c)) nodes()[size_t(idx)].components.push_back(std::move(c));
            }
        }
        if (kids) {
            Ptr kp = Join(ptr, "children");
            // Reading a child can grow the node vector and move its contents, so the parent is
            // passed as an index and never as a reference.
            for (size_t i = 0; i < kids->size(); ++i) Node((*kids)[i], Join(kp, i), idx);
        }
    }

    // On failure `out` may already hold some of the numbers. Callers must read into a temporary or
    // discard the destination when this returns false.
    bool Floats(const json& j, size_t n, float* out, const Ptr& ptr, const char* want) {
        if (!j.is_array() || j.size() != n) return Wrong(ptr, want, j);
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return Wrong(Join(ptr, i), "a number", j[i]);
            out[i] = j[i].get<float>();
            if (!std::isfinite(out[i])) {
                Error(Join(ptr, i), "the number is not finite");
                return false;
            }
        }
        return true;
    }

    // Collects each template path named by a value once, in order of first mention. These
    // templates are checked for existence but, unlike includes, not parsed here.
    void Name(const std::string& path) {
        if (!path.empty() && std::find(d_.named.begin(), d_.named.end(), path) == d_.named.end())
            d_.named.push_back(path);
    }

    // Beyond these a collider's box overflows the physics engine's arithmetic.
    bool ScaleFits(const float* f, const Ptr& p) {
        // The comparison is negated so that NaN fails as well. The sign is free and the limit
        // itself is allowed: -10000 passes, 10001 does not.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(f[i]) <= kMaxScale)) {
                Error(p, Str("a scale is at most ", kMaxScale, " in size"));
                return false;
            }
        return true;
    }

    void Placement(const json& j, const Ptr& ptr, NodeDesc& n) {
        if (!j.is_object()) {
            Wrong(ptr, "an object {position, rotation, scale}", j);
            return;
        }
        for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
            Ptr p = Join(ptr, k);
            float f[3];
            if (k == "position") {
                if (Floats(v, 3, f, p, "[x, y, z]")) n.position = {f[0], f[1], f[2]};
            } else if (k == "rotation") {
                if (Floats(v, 3, f, p, "Euler degrees [x, y, z]")) n.rotation = math::Euler(f[0], f[1], f[2]);
            } else if (k == "scale") {
                // A single number scales all axes, so 2 gives (2, 2, 2). This route bypasses the
                // finiteness test in Floats, and ScaleFits catches an infinite value instead.
                if (v.is_number()) {
                    f[0] = f[1] = f[2] = v.get<float>();
                } else if (!Floats(v, 3, f, p, "[x, y, z] or a number")) {
                    continue;
                }
                if (ScaleFits(f, p)) n.scale = {f[0], f[1], f[2]};
            } else {
                Error(p, "unknown key '" + std::string(k) + "' (a transform has position, rotation, scale)");
            }
        }
    }

    // ---- components and values ----

    bool Component(const json& j, const Ptr& ptr, ComponentDesc& c) {
        // False is returned only when the component has no usable type, and the caller then drops
        // it. A bad field or event call costs just that entry, and the component is kept without
        // it.
        if (!j.is_object()) return Wrong(ptr, "a component {\"type\": ...}", j);
        const json* it = j.find("type");
        if (!it) {
            Error(ptr, "missing \"type\"");
            return false;
        }
        if (!it->is_string()) return Wrong(Join(ptr, "type"), "a component type name", *it);
        std::string typeName = it->get<std::string>();
        const ComponentType* ct = Registry::Find(typeName);
        if (!ct) {
            Error(Join(ptr, "type"), "unknown component type '" + typeName + "'");
            return false;
        }
        // Such a type is already present on each object, so adding a second one through the list
        // is refused.
        if (!ct->addable) {
            Error(Join(ptr, "type"), "every object has a " + typeName + "; set it with \"transform\"");
            return false;
        }
        c.type = ct;
        for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
            if (k == "type") continue;
            Ptr p = Join(ptr, k);
            if (k == "enabled") {
                if (v.is_boolean())
                    c.enabled = v.get<bool>();
                else
                    Wrong(p, "true or false", v);
            } else if (const FieldInfo* f = ct->FindField(k)) {
                // The value is created and destroyed through its type's own functions, because its
                // C++ type is unknown here. On success the shared_ptr takes ownership with the
                // matching destroy; on failure it is destroyed by hand.
                void* raw = f->type->create();
                // `steps` is the route from the component to the value being read. It starts with
                // the field, and Value adds a step for each nested struct field or list element,
                // so that a reference can be filled in at the right spot later.
                std::vector<Step> steps{Step{f, nullptr, 0}};
                // A field can record some references before a later part of it fails. Cutting the
                // list back to this size removes them, so no reference is left for a field that
                // was dropped.
                size_t refs = c.refs.size();
                if (Value(*f->type, v, raw, p, steps, c)) {
                    c.fields.push_back({f, std::shared_ptr<void>(raw, f->type->destroy)});
                } else {
                    f->type->destroy(raw);
                    c.refs.resize(refs);
                }
            } else if (const EventInfo* e = ct->FindEvent(k)) {
                EventCalls(*e, v, p, c);
            } else {
                Error(p, "unknown field '" + std::string(k) + "' for " + ct->name);
            }
        }
        return true;
    }

    bool Value(const TypeInfo& t, const json& j, void* dst, const Ptr& ptr, std::vector<Step>& steps,
               ComponentDesc& c) {
        // The contract for each kind is the same: true means `dst` may be kept, false means an
        // error was reported and `dst` may be half written. Structs and lists still return true
        // when single members are bad, because they deal with those themselves.
        switch (t.kind) {
            case ValueKind::Bool:
                if (!j.is_boolean()) return Wrong(ptr, "true or false", j);
                *static_cast<bool*>(dst) = j.get<bool>();
                return true;
            case ValueKind::Int: {
                if (!j.is_number_integer()) return Wrong(ptr, "an integer", j);
                // Tested as 64-bit before the cast: 2147483648 is one above the largest int and is
                // refused instead of wrapping to a negative number.
                if (j.get<int64_t>() > INT_MAX || j.get<int64_t>() < INT_MIN) {
                    Error(ptr, "the integer does not fit in 32 bits");
                    return false;
                }
                *static_cast<int*>(dst) = j.get<int>();
                return true;
            }
            case ValueKind::Float:
                if (!j.is_number()) return Wrong(ptr, "a number", j);
                *static_cast<float*>(dst) = j.get<float>();
                // JSON numbers may exceed the float range. 1e39, for example, is beyond the
                // largest float of about 3.4e38.
                if (!std::isfinite(*static_cast<float*>(dst))) {
                    Error(ptr, "the number does not fit in a float");
                    return false;
                }
                return true;
            case ValueKind::Double:
                if (!j.is_number()) return Wrong(ptr, "a number", j);
                *static_cast<double*>(dst) = j.get<double>();
                return true;
            case ValueKind::String:
                if (!j.is_string()) return Wrong(ptr, "a string", j);
                *static_cast<std::string*>(dst) = j.get<std::string>();
                // Only the text before the first dot is checked, so "ui/menu.title" looks for the
                // template "ui/menu". A missing template is reported, but the string is still kept
                // as written.
                if (!steps.empty() && steps.back().field && steps.back().field->templatePath) {
                    std::string path = j.get<std::string>();
                    path = path.substr(0, path.find('.'));
                    if (!path.empty() && !src_.Exists(path))
                        Error(ptr, "template '" + path + "' not found (" + src_.FileOf(path) + ")");
                    else
                        Name(path);
                }
                return true;
            case ValueKind::Vector2:
                return Floats(j, 2, &static_cast<Vector2*>(dst)->x, ptr, "[x, y]");
            case ValueKind::Vector3:
                return Floats(j, 3, &static_cast<Vector3*>(dst)->x, ptr, "[x, y, z]");
            case ValueKind::Vector4:
                return Floats(j, 4, &static_cast<Vector4*>(dst)->x, ptr, "[x, y, z, w]");
            case ValueKind::Quaternion: {
                float f[3];
                // Rotations are written as three angles in degrees, so they go through a temporary
                // and are converted, unlike the vectors above, which are read in place.
                if (!Floats(j, 3, f, ptr, "Euler degrees [x, y, z]")) return false;
                *static_cast<Quaternion*>(dst) = math::Euler(f[0], f[1], f[2]);
                return true;
            }
            case ValueKind::Color: return ColorValue(j, *static_cast<Color*>(dst), ptr);
            case ValueKind::Enum: return EnumValue(t, j, dst, ptr);
            case ValueKind::Struct: {
                if (!t.registered) {
                    Error(ptr, "type " + t.name + " is not registered (JD_REGISTER_STRUCT)");
                    return false;
                }
                if (!j.is_object()) return Wrong(ptr, ("an object (" + t.name + ")").c_str(), j);
                for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
                    Ptr p = Join(ptr, k);
                    const FieldInfo* f = t.FindField(k);
                    if (!f) {
                        Error(p, "unknown field '" + std::string(k) + "' for " + t.name);
                        continue;
                    }
                    // A bad field keeps its default; the rest of the record stands.
                    void* fd = f->access(dst);
                    void* fresh = f->type->create();
                    // The step must be on the route while the member is read and off again
                    // afterwards, so that the next member starts from the struct's own route.
                    steps.push_back({f, nullptr, 0});
                    size_t refs = c.refs.size();
                    if (!Value(*f->type, v, fd, p, steps, c)) {
                        f->type->assign(fd, fresh);
                        c.refs.resize(refs);
                    }
                    steps.pop_back();
                    f->type->destroy(fresh);
                }
                return true;
            }
            case ValueKind::List: {
                if (!j.is_array()) return Wrong(ptr, ("a list of " + DescribeType(*t.element)).c_str(), j);
                t.resize(dst, j.size());
                // The list is compacted while it is read. `kept` is the next free slot, and a
                // failed element leaves it unchanged, so the following element uses the same slot.
                // After [good, bad, good] the final resize leaves two elements.
                void* fresh = t.element->create();
                size_t kept = 0;
                for (size_t i = 0; i < j.size(); ++i) {
                    void* e = t.at(dst, kept);
                    // The step carries the slot and not the JSON index. In [good, bad, good] a
                    // reference inside the third element has to be patched at index 1, where that
                    // element ends up.
                    steps.push_back({nullptr, &t, kept});
                    size_t refs = c.refs.size();
                    if (Value(*t.element, j[i], e, Join(ptr, i), steps, c)) {
                        ++kept;
                    } else {
                        t.element->assign(e, fresh);  // a bad element is left out
                        c.refs.resize(refs);
                    }
                    steps.pop_back();
                }
                t.element->destroy(fresh);
                t.resize(dst, kept);
                return true;
            }
            case ValueKind::GameObjectRef:
            case ValueKind::ComponentRef: return RefValue(t, j, ptr, steps, c);
            case ValueKind::Template: {
                // Null is a valid way to say "no template" and leaves the value as it was created.
                if (j.is_null()) return true;
                if (!j.is_object() || j.size() != 1 || !j.contains("template"))
                    return Wrong(ptr, "{\"template\": path}", j);
                const json& v = *j.find("template");
                if (!v.is_string()) return Wrong(Join(ptr, "template"), "a template path", v);
                std::string path = v.get<std::string>();
                if (!path.empty() && !src_.Exists(path)) {
                    Error(Join(ptr, "template"), "template '" + path + "' not found (" + src_.FileOf(path) + ")");
                    return false;
                }
                static_cast<TemplateRef*>(dst)->path = path;
                Name(path);
                return true;
            }
            case ValueKind::Asset: {
                if (j.is_null()) return true;
                if (!j.is_object() || j.size() != 1)
                    return Wrong(ptr, "{\"material\"|\"sprite\"|\"clip\": name}", j);
                // The object has exactly one entry, whose key gives the kind and whose value gives
                // the name. The asset itself is not looked up here.
                auto first = j.begin();
                std::string k(first->key);
                const json& v = first->value;
                AssetKind kind = k == "material" ? AssetKind::Material
                                 : k == "sprite" ? AssetKind::Sprite
                                 : k == "clip"   ? AssetKind::Clip
                                                 : AssetKind::None;
                if (kind == AssetKind::None) {
                    Error(Join(ptr, k), "unknown asset kind '" + k + "' (material, sprite or clip)");
                    return false;
                }
                if (!v.is_string()) return Wrong(Join(ptr, k), "an asset name", v);
                *static_cast<AssetName*>(dst) = AssetName{kind, v.get<std::string>()};
                return true;
            }
        }
        return false;
    }

    bool ColorValue(const json& j, Color& out, const Ptr& ptr) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
                Error(ptr, "a colour string is \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            // Alpha starts at 1, so the form without alpha is opaque.
            float ch[4] = {1, 1, 1, 1};
            // Each round reads one pair of digits after the '#': three pairs for 7 characters,
            // four for 9. "#FF8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) {
                    Error(ptr, "'" + s + "' is not a hexadecimal colour");
                    return false;
                }
                ch[i] = float(hi * 16 + lo) / 255.f;
            }
            out = Color(ch[0], ch[1], ch[2], ch[3]);
            return true;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return Wrong(ptr, "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"", j);
        float f[4] = {1, 1, 1, 1};
        if (!Floats(j, j.size(), f, ptr, "[r, g, b(, a)]")) return false;
        // Floats accepts any finite number, so the range needs its own test. Values such as 255
        // are refused, not scaled down.
        for (size_t i = 0; i < j.size(); ++i)
            if (f[i] < 0.f || f[i] > 1.f) {
                Error(Join(ptr, i), "colour channels are 0 to 1");
                return false;
            }
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }

    bool EnumValue(const TypeInfo& t, const json& j, void* dst, const Ptr& ptr) {
        // An enum without registered values could match nothing, so it gets its own error, which
        // names the missing registration.
        if (t.enumValues.empty()) {
            Error(ptr, "enum type " + t.name + " is not registered (JD_REGISTER_ENUM)");
            return false;
        }
        auto names = [&] {
            std::string s;
            for (auto& [n, v] : t.enumValues) s += (s.empty() ? "" : ", ") + n;
            return s;
        };
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            for (auto& [n, v] : t.enumValues)
                if (n == s) {
                    t.setInt(dst, v);
                    return true;
                }
            Error(ptr, "'" + s + "' is not a " + t.name + " (" + names() + ")");
            return false;
        }
        // A number is accepted only if it equals a registered value. Combined flags such as 3 fail
        // when just 1 and 2 are registered.
        if (j.is_number_integer()) {
            int64_t iv = j.get<int64_t>();
            for (auto& [n, v] : t.enumValues)
                if (v == iv) {
                    t.setInt(dst, v);
                    return true;
                }
            Error(ptr, Str(iv, " is not a value of ", t.name, " (", names(), ")"));
            return false;
        }
        return Wrong(ptr, ("a " + t.name + " name or number").c_str(), j);
    }

    // {"ref": "path", "component": "Type"}; `component` is null for object references.
    bool RefObject(const json& j, const Ptr& ptr, bool wantComponent, bool needComponent, std::string& path,
                   const ComponentType*& component) {
        // `wantComponent` allows the "component" key, `needComponent` requires it. `component` has
        // to be null on entry, because a missing key is recognized by its still being null at the
        // end. An unknown key refuses the whole reference, whereas objects and transforms only
        // skip it.
        if (!j.is_object()) return Wrong(ptr, wantComponent ? "{\"ref\": path, \"component\": type}" : "{\"ref\": path}", j);
        bool havePath = false;
        for (const JMember& jm_ : j) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
            Ptr p = Join(ptr, k);
            if (k == "ref") {
                if (!v.is_string()) return Wrong(p, "a path", v);
                path = v.get<std::string>();
                havePath = true;
            } else if (k == "component" && wantComponent) {
                if (!v.is_string()) return Wrong(p, "a component type name", v);
                component = Registry::Find(v.get<std::string>());
                if (!component) {
                    Error(p, "unknown component type '" + v.get<std::string>() + "'");
                    return false;
                }
            } else {
                Error(p, "unknown key '" + std::string(k) + (wantComponent ? "' (a reference has ref and component)"
                                                               : "' (an object reference has only ref)"));
                return false;
            }
        }
        if (!havePath) {
            Error(ptr, "missing \"ref\"");
            return false;
        }
        if (needComponent && !component) {
            Error(ptr, "missing \"component\"");
            return false;
        }
        return true;
    }

    RefTarget Target(const std::string& path) {
        RefTarget t;
        // Paths start at the document and not at the object that holds the reference. In a
        // template, "Arm/Hand" means the root's child "Arm" and its child "Hand"; in a scene, the
        // first part names a top-level object.
        t.start = rootStart_;
        t.rest = SplitPath(path);
        t.text = path;
        return t;
    }

    bool RefValue(const TypeInfo& t, const json& j, const Ptr& ptr, std::vector<Step>& steps,
                  ComponentDesc& c) {
        // Null leaves the reference empty, and nothing is recorded for Resolve.
        if (j.is_null()) return true;
        bool comp = t.kind == ValueKind::ComponentRef;
        std::string path;
        const ComponentType* named = nullptr;
        if (!RefObject(j, ptr, comp, false, path, named)) return false;
        // Whether the named type can be assigned to the field is known right away. Whether the
        // target object really has such a component is only known in Resolve.
        if (named && !Fits(t.accepts, named->thrower)) {
            Error(Join(ptr, "component"), named->name + " does not fit a field of type " + t.name);
            return false;
        }
        RefPatch r;
        // The route is copied, because the callers take their steps off again as soon as this
        // returns.
        r.steps = steps;
        r.refType = &t;
        r.component = named;
        r.target = Target(path);
        // File and pointer are stored as text because the patch can be copied into an including
        // document and fail there. The error then still names the place where the reference was
        // written.
        r.file = d_.file;
        r.pointer = ptr.Str();
        c.refs.push_back(std::move(r));
        return true;
    }

    void EventCalls(const EventInfo& e, const json& j, const Ptr& ptr, ComponentDesc& c) {
        if (!j.is_array()) {
            Wrong(ptr, "a list of calls [{\"target\": ..., \"method\": ...}]", j);
            return;
        }
        // Each call stands alone: a bad one is reported and skipped, and the others are still
        // bound.
        for (size_t i = 0; i < j.size(); ++i) {
            const json& call = j[i];
            Ptr cp = Join(ptr, i);
            if (!call.is_object()) {
                Wrong(cp, "a call {\"target\": ..., \"method\": ...}", call);
                continue;
            }
            EventBind b;
            b.event = &e;
            b.file = d_.file;
            b.pointer = cp.Str();
            const json* target = nullptr;
            const json* method = nullptr;
            const json* arg = nullptr;
            bool bad = false;
            // The keys are only collected here. The method can be looked up only when the target's
            // type is known, and "method" may come before "target" in the file.
            for (const JMember& jm_ : call) {
                std::string_view k = jm_.key;
                const json& v = jm_.value;
                if (k == "target")
                    target = &v;
                else if (k == "method")
                    method = &v;
                else if (k == "arg")
                    arg = &v;
                else {
                    Error(Join(cp, k), "unknown key '" + std::string(k) + "' (a call has target, method, arg)");
                    bad = true;
                }
            }
            if (bad) continue;
            if (!target || !method) {
                Error(cp, target ? "missing \"method\"" : "missing \"target\"");
                continue;
            }
            std::string path;
            // The component type is required here, since it decides which methods exist.
            if (!RefObject(*target, Join(cp, "target"), true, true, path, b.targetType)) continue;
            if (!method->is_string()) {
                Wrong(Join(cp, "method"), "a method name", *method);
                continue;
            }
            std::string mname = method->get<std::string>();
            b.method = b.targetType->FindMethod(mname);
            if (!b.method) {
                Error(Join(cp, "method"), b.targetType->name + " has no registered method '" + mname + "'");
                continue;
            }
            if (!CallArg(e, *b.method, arg, Join(cp, "arg"), cp, b)) continue;
            b.target = Target(path);
            c.events.push_back(std::move(b));
        }
    }

    bool CallArg(const EventInfo& e, const MethodInfo& m, const json* arg, const Ptr& ap,
                 const Ptr& cp, EventBind& b) {
        if (m.arg == ArgKind::None) {
            if (arg) {
                Error(ap, m.name + " takes no argument");
                return false;
            }
            return true;
        }
        // Without "arg" the event's own value is passed on, which works only if both argument
        // kinds are equal: a float event can call a float method this way. With "arg", the fixed
        // value is stored instead.
        if (!arg) {
            if (e.arg == m.arg) {
                b.passValue = true;
                return true;
            }
            Error(cp, Str("missing \"arg\": ", m.name, " takes a ", ArgKindName(m.arg)));
            return false;
        }
        const json& a = *arg;
        switch (m.arg) {
            case ArgKind::Bool:
                if (!a.is_boolean()) return Wrong(ap, "true or false", a);
                b.arg = a.get<bool>();
                return true;
            case ArgKind::Int:
                // A number outside the int range gets the same error as a wrong type, and it is
                // tested before it is narrowed.
                if (!a.is_number_integer() || a.get<int64_t>() > INT_MAX || a.get<int64_t>() < INT_MIN)
                    return Wrong(ap, "a 32-bit integer", a);
                b.arg = a.get<int>();
                return true;
            case ArgKind::Float:
                if (!a.is_number()) return Wrong(ap, "a number", a);
                b.arg = a.get<float>();
                return true;
            case ArgKind::String:
                if (!a.is_string()) return Wrong(ap, "a string", a);
                b.arg = a.get<std::string>();
                return true;
            case ArgKind::None: break;
        }
        return false;
    }

    // ---- references ----

    void Resolve() {
        // Names and child lists are final now, including overrides on instances. The loop also
        // covers nodes copied from included templates, whose open references may find their target
        // in this tree.
        for (auto& n : nodes())
            for (auto& c : n.components) {
                std::erase_if(c.refs, [&](RefPatch& r) {
                    // Targets copied in as fixed were checked when their own template was parsed.
                    if (r.target.state != RefTarget::State::Pending) return false;
                    // Returning true drops the reference, so a failed one leaves its field as it
                    // was created instead of stopping the load.
                    if (!Walk(r.target, r.file, r.pointer)) return true;
                    // A target still open above the root cannot be checked for components yet, and
                    // a reference to an object has none to check.
                    if (r.target.state != RefTarget::State::Static || r.refType->kind != ValueKind::ComponentRef)
                        return false;
                    const NodeDesc& tn = nodes()[size_t(r.target.node)];
                    // With a named component exactly that type, or one derived from it, must be
                    // present. Without one, anything the field accepts will do.
                    bool found = r.component ? HasComponent(tn, *r.component) : HasFitting(tn, *r.refType);
                    if (!found)
                        d_.errors.push_back({r.file, r.pointer,
                                             "'" + r.target.text + "' (" + tn.name + ") has no " +
                                                 (r.component ? r.component->name + " component"
                                                              : "component for a " + r.refType->name)});
                    return !found;
                });
                std::erase_if(c.events, [&](EventBind& b) {
                    if (b.target.state != RefTarget::State::Pending) return false;
                    if (!Walk(b.target, b.file, b.pointer + "/target")) return true;
                    // An open target stays in the list, and the component test waits until the
                    // template is included somewhere.
                    if (b.target.state != RefTarget::State::Static) return false;
                    const NodeDesc& tn = nodes()[size_t(b.target.node)];
                    if (HasComponent(tn, *b.targetType)) return false;
                    d_.errors.push_back({b.file, b.pointer + "/target",
                                         "'" + b.target.text + "' (" + tn.name + ") has no " + b.targetType->name +
                                             " component"});
                    return true;
                });
            }
    }

    // Type tests throw and catch a typed null pointer: cheap once, not a thousand times. Remember them.
    bool Fits(bool (*catches)(void (*)()), void (*thrower)()) {
        // A linear search over the pairs tested so far. The pair of function pointers identifies
        // the question, and a negative answer is remembered too.
        for (auto& m : fits_)
            if (m.catches == catches && m.thrower == thrower) return m.yes;
        // `thrower` throws a pointer of the component's type, and `catches` tells whether a
        // handler for the wanted type takes it. C++ handlers also accept pointers to derived
        // classes, so a derived component fits a field of its base type. If either function is
        // missing, the answer is no.
        bool yes = catches && thrower && catches(thrower);
        fits_.push_back({catches, thrower, yes});
        return yes;
    }
    bool HasComponent(const NodeDesc& n, const ComponentType& want) {
        if (!want.addable) return true;  // Transform
        // Types are compared with Fits and not for equality, so a derived component satisfies a
        // wish for its base.
        for (auto& c : n.components)
            if (Fits(want.catches, c.type->thrower)) return true;
        return false;
    }
    bool HasFitting(const NodeDesc& n, const TypeInfo& ref) {
        // The transform is not in a node's component list, because Component refuses to add it. A
        // field that accepts it therefore fits any object.
        if (!transform_) transform_ = Registry::Find("Transform");
        if (Fits(ref.accepts, transform_->thrower)) return true;
        for (auto& c : n.components)
            if (Fits(ref.accepts, c.type->thrower)) return true;
        return false;
    }

    // Walks a pending path through this template's tree. False (with an error) when it leads nowhere.
    bool Walk(RefTarget& t, const std::string& file, const std::string& ptr) {
        // `cur` is a node index or -1 for the level above the roots: the scene itself in a scene,
        // the still unknown parent in a template. On success the target is either Static with its
        // node set, or Dynamic with the part that could not be walked here.
        int cur = t.start;
        auto fail = [&](std::string why) {
            d_.errors.push_back({file, ptr, std::move(why)});
            return false;
        };
        for (size_t i = 0; i < t.rest.size(); ++i) {
            const std::string& seg = t.rest[i];
            // Empty parts and "." stay at the current object, so "Arm//Hand" and "./Arm/Hand" both
            // mean "Arm/Hand".
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                // Nothing lies above a scene, so this is an error there. A template may be placed
                // under some parent, so the current ".." stays in the path for whoever includes
                // it.
                if (cur == -1) {
                    if (d_.scene) return fail("the path '" + t.text + "' goes above the scene");
                    return Dynamic(t, i);
                }
                // From a top-level node this gives -1, which is still valid. In a scene,
                // "Player/../Door" goes up from Player and then finds Door beside it.
                cur = nodes()[size_t(cur)].parent;
                continue;
            }
            int next = -1;
            if (cur == -1) {
                if (!d_.scene) return Dynamic(t, i);
                // Top-level objects are in no child list, so they are found by their parent of -1.
                // The first match in file order wins, for children below as well.
                for (size_t k = 0; k < nodes().size(); ++k)
                    if (nodes()[k].parent == -1 && nodes()[k].name == seg) {
                        next = int(k);
                        break;
                    }
            } else {
                for (int ch : nodes()[size_t(cur)].children)
                    if (nodes()[size_t(ch)].name == seg) {
                        next = ch;
                        break;
                    }
            }
            if (next < 0) return fail("no object at '" + t.text + "' (nothing named '" + seg + "')");
            cur = next;
        }
        // The path ended above the roots, as ".." does from a template's root. The remaining path
        // is then empty, and after inclusion it names the instance's parent itself.
        if (cur == -1) {
            if (d_.scene) return fail("the path '" + t.text + "' names the scene, not an object");
            return Dynamic(t, t.rest.size());
        }
        t.state = RefTarget::State::Static;
        t.node = cur;
        t.rest.clear();
        return true;
    }

    static bool Dynamic(RefTarget& t, size_t from) {
        t.state = RefTarget::State::Dynamic;
        // Part `from` has not been walked yet and is kept. For "../Door" the walk stops at index 1
        // and only "Door" remains, to be followed from the level above the root.
        t.rest.erase(t.rest.begin(), t.rest.begin() + long(from));
        return true;
    }

    static constexpr float kMaxScale = 1e4f;
    Template::Data& d_;
    TemplateSource& src_;
    std::vector<std::string>& stack_;
    // Copied once, so one document is measured against the same limits from start to end. A nested
    // template that still has to be parsed takes its own copy.
    const Limits limits_ = Content::GetLimits();
    bool overLimit_ = false;
    int rootStart_ = 0;
    const Ptr root_{};
    struct Fit {
        bool (*catches)(void (*)());
        void (*thrower)();
        bool yes;
    };
    std::vector<Fit> fits_;
    // Looked up on first use, as many documents contain no reference that needs it.
    const ComponentType* transform_ = nullptr;
};

}  // namespace

std::shared_ptr<const Template> ParseTemplateText(const std::string& text, const std::string& file,
                                                  const std::string& path, bool scene, TemplateSource& src,
                                                  std::vector<std::string>& stack) {
    auto d = std::make_shared<Template::Data>();
    d->path = path;
    d->file = file;
    d->scene = scene;
    JsonDoc doc;
    std::string why;
    // Broken JSON gives a template with one error and no objects, not null. The caller can then
    // tell a broken file from a missing one and report the reason.
    if (!doc.Parse(text, why)) {
        d->errors.push_back({file, "", "not valid JSON: " + why});
        return std::make_shared<const Template>(std::move(d));
    }
    // The path has to be on the stack before reading starts, or a template that includes itself
    // directly would not be noticed.
    stack.push_back(path);
    // The parser keeps pointers and text views into `doc`, so the document must live until reading
    // is done. The finished data holds its own strings.
    Parser(*d, src, stack).Document(doc.root());
    stack.pop_back();
    return std::make_shared<const Template>(std::move(d));
}

std::shared_ptr<const Template> ParseTemplateFile(const std::string& file, const std::string& path, bool scene,
                                                  TemplateSource& src, std::vector<std::string>& stack) {
    std::string text, why;
    FileRead r = ReadFileText(file, kMaxContentFileBytes, text, why);
    // Null is reserved for a file that does not exist. Any other read failure becomes a template
    // that carries the error, so the cause reaches the log.
    if (r == FileRead::Missing) return nullptr;
    if (r != FileRead::Ok) {
        auto d = std::make_shared<Template::Data>();
        d->path = path;
        d->file = file;
        d->scene = scene;
        d->errors.push_back({file, "", "cannot be read: " + why});
        return std::make_shared<const Template>(std::move(d));
    }
    return ParseTemplateText(text, file, path, scene, src, stack);
}

}  // namespace content
}  // namespace jd
