#pragma once
// The parsed form of a template, shared by the parser, the instantiator and the validator.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/registry.hpp"
#include "platform/content/template.hpp"

namespace jd::content::detail {

// One step from a component to a value inside it: a field, or an element of a list.
struct Step {
    const FieldInfo* field = nullptr;
    const TypeInfo* list = nullptr;
    size_t index = 0;
};

// Where a reference points. Pending: not resolved yet (during parsing). Static: a node of this
// template. Dynamic: above the template's root, resolved at instantiation from the instance's parent.
struct RefTarget {
    enum class State : uint8_t { Pending, Static, Dynamic } state = State::Pending;
    int start = -1;                    // Pending: node the path starts from (-1: above the root)
    int node = -1;                     // Static
    std::vector<std::string> rest;     // Pending / Dynamic: path segments still to walk
    std::string text;                  // as written, for messages
};

struct RefPatch {
    std::vector<Step> steps;
    const TypeInfo* refType = nullptr;
    const ComponentType* component = nullptr;  // named by "component" (null: by the field's type)
    RefTarget target;
    std::string file, pointer;  // where the reference is written
};

struct EventBind {
    const EventInfo* event = nullptr;
    const ComponentType* targetType = nullptr;
    const MethodInfo* method = nullptr;
    RefTarget target;
    Arg arg;
    bool passValue = false;  // the event's own value is the argument
    std::string file, pointer;
};

struct FieldValue {
    const FieldInfo* field = nullptr;
    std::shared_ptr<void> value;  // a value of field->type
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    std::vector<RefPatch> refs;
    std::vector<EventBind> events;
};

struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool trace = false;
    Vector3 position{0.f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.f};
    int parent = -1;  // -1: the instance's parent (a template's root, a scene's top-level objects)
    std::vector<int> children;
    std::vector<ComponentDesc> components;
};

}  // namespace jd::content::detail

namespace jd {
struct Template::Data {
    std::string path;
    std::string file;
    bool scene = false;
    std::string sceneName;
    std::vector<content::detail::NodeDesc> nodes;  // parents before children; a template's root is 0
    std::vector<content::ContentError> errors;     // this file's own
    std::vector<std::shared_ptr<const Template>> included;
    std::vector<std::string> named;  // templates that fields name by path (loaded later, at run time)
};
}  // namespace jd
