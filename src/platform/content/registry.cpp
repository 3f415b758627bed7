/*
 * Keeps one process-wide table of component types, reachable by content name and by C++ type, and
 * calls their methods by name. Static registrations fill it through NewComponent, and lookups hand
 * out pointers into it. Mistakes made while registering are collected as text and logged later in
 * one go. The named calls share one path: find the component's type, find the method, check that
 * it can be called this way, then run the stored callable. The tables have no lock, so registering
 * must not overlap with lookups on another thread.
 */
#include "platform/content/registry.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/core/log.hpp"

namespace jd::content {

namespace {

struct Store {
    // Owns the types. They sit behind unique_ptr, so their addresses stay put as the map grows,
    // and std::less<> allows lookups by string_view without building a string.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    // Borrowed pointers into byName; an entry goes into both maps or neither.
    std::unordered_map<std::type_index, ComponentType*> byType;
    std::vector<std::string> problems;
    std::atomic<bool> problemsLogged{false};
};

void AddBuiltins(Store& st) {
    {
        // Transform is built in: every object has one; content sets it with "transform" and may refer to it.
        auto t = std::make_unique<ComponentType>();
        t->name = "Transform";
        t->type = typeid(Transform);
        // No create function is set for this type either, so callers must check addable before
        // they try to create one.
        t->addable = false;
        t->self = [](Component* c) -> void* { return static_cast<Transform*>(c); };
        t->findOn = [](const GameObject* g) -> Component* { return g->transform(); };
        t->isInstance = [](const Component* c) { return dynamic_cast<const Transform*>(c) != nullptr; };
        // Together with catches this answers "does one type derive from another" for types known
        // only at run time: a handler for a base pointer also catches a thrown derived pointer.
        // The pointer is null because only its type matters.
        t->thrower = [] { throw static_cast<Transform*>(nullptr); };
        t->catches = [](void (*thrower)()) {
            try {
                thrower();
            } catch (Transform*) {
                return true;
            } catch (...) {
            }
            return false;
        };
        // The raw pointer has to be taken before the next line moves ownership into byName.
        st.byType[t->type] = t.get();
        st.byName.emplace(t->name, std::move(t));
    }
}

Store& Registered() {
    // Built on first use, so registrations running from static objects in other source files find
    // it ready whatever their order.
    static Store s;
    // AddBuiltins gets the store as a parameter because calling Registered() from inside it would
    // re-enter this initialisation.
    [[maybe_unused]] static const bool builtins = (AddBuiltins(s), true);
    return s;
}


template <class T>
TypeInfo MakeBuiltin(ValueKind k, const char* name) {
    TypeInfo t;
    t.kind = k;
    t.name = name;
    detail::FillBasics<T>(t);
    return t;
}

}  // namespace

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "?";
}

std::string DescribeType(const TypeInfo& t) {
    // Recurses through nested lists: a vector of vectors of int reads "list of list of int".
    if (t.kind == ValueKind::List) return "list of " + (t.element ? DescribeType(*t.element) : std::string("?"));
    return t.name;
}

namespace detail {
const TypeInfo* Builtin(ValueKind k) {
    // The switch below addresses this table by position, so an entry added or moved here needs its
    // index changed there too.
    static const TypeInfo infos[] = {
        MakeBuiltin<bool>(ValueKind::Bool, "bool"),
        MakeBuiltin<int>(ValueKind::Int, "int"),
        MakeBuiltin<float>(ValueKind::Float, "float"),
        MakeBuiltin<double>(ValueKind::Double, "double"),
        MakeBuiltin<std::string>(ValueKind::String, "string"),
        MakeBuiltin<Vector2>(ValueKind::Vector2, "Vector2"),
        MakeBuiltin<Vector3>(ValueKind::Vector3, "Vector3"),
        MakeBuiltin<Vector4>(ValueKind::Vector4, "Vector4"),
        MakeBuiltin<Quaternion>(ValueKind::Quaternion, "rotation"),
        MakeBuiltin<Color>(ValueKind::Color, "Color"),
        MakeBuiltin<TemplateRef>(ValueKind::Template, "template reference"),
        MakeBuiltin<AssetName>(ValueKind::Asset, "asset reference"),
    };
    switch (k) {
        case ValueKind::Bool: return &infos[0];
        case ValueKind::Int: return &infos[1];
        case ValueKind::Float: return &infos[2];
        case ValueKind::Double: return &infos[3];
        case ValueKind::String: return &infos[4];
        case ValueKind::Vector2: return &infos[5];
        case ValueKind::Vector3: return &infos[6];
        case ValueKind::Vector4: return &infos[7];
        case ValueKind::Quaternion: return &infos[8];
        case ValueKind::Color: return &infos[9];
        case ValueKind::Template: return &infos[10];
        case ValueKind::Asset: return &infos[11];
        // Enums, structs, lists and references have no shared description here; TypeOf builds
        // those per C++ type.
        default: return nullptr;
    }
}
}  // namespace detail

// A linear search in registration order, so the first of two fields with the same name is the one
// found.
const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const EventInfo* ComponentType::FindEvent(std::string_view n) const {
    for (auto& e : events)
        if (e.name == n) return &e;
    return nullptr;
}
const MethodInfo* ComponentType::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// On a clash the first registration stays as it is and null is returned, which makes
// DeclareComponent skip the registration body.
ComponentType* Registry::NewComponent(std::string name, std::type_index type) {
    Store& s = Registered();
    if (s.byName.count(name)) {
        s.problems.push_back("component type '" + name + "' is registered twice");
        return nullptr;
    }
    if (s.byType.count(type)) {
        s.problems.push_back("the C++ type of '" + name + "' is registered under two names");
        return nullptr;
    }
    auto ct = std::make_unique<ComponentType>();
    ct->name = std::move(name);
    ct->type = type;
    ComponentType* raw = ct.get();
    s.byType[type] = raw;
    s.byName.emplace(raw->name, std::move(ct));
    return raw;
}

void Registry::Problem(std::string what) { Registered().problems.push_back(std::move(what)); }

void Registry::CheckFieldName(const std::string& owner, const std::string& name, bool component,
                              const std::deque<FieldInfo>& fields) {
    // "type" and "enabled" are reserved for components only; a struct may use them as field names.
    // The check only records the problem and does not stop the field from being added.
    if (component && (name == "type" || name == "enabled"))
        Problem(owner + ": '" + name + "' is reserved and cannot name a field");
    for (auto& f : fields)
        if (f.name == name) Problem(owner + ": field '" + name + "' is registered twice");
}

void Registry::ReportProblemsOnce() {
    Store& s = Registered();
    // The exchange reads and sets the flag in one step, so only one caller ever logs. Problems
    // recorded after that still appear in Problems() but are not logged.
    if (s.problemsLogged.exchange(true)) return;
    for (auto& p : s.problems) Log::Error("registry: " + p);
}

const ComponentType* Registry::Find(std::string_view name) {
    Store& s = Registered();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::OfType(std::type_index t) {
    Store& s = Registered();
    auto it = s.byType.find(t);
    return it == s.byType.end() ? nullptr : it->second;
}

const ComponentType* Registry::Of(const Component* c) {
    if (!c) return nullptr;
    // typeid of the dereferenced pointer gives the dynamic type, so a registered subclass is found
    // directly.
    if (const ComponentType* exact = OfType(typeid(*c))) return exact;
    // An unregistered subclass: the most derived registered type it is.
    const ComponentType* best = nullptr;
    // A candidate replaces best only when it derives from it. If Base and Mid : Base are
    // registered and c is an unregistered subclass of Mid, Mid wins in either order, since Base is
    // not a Mid. Between unrelated matches the first by name stays.
    for (auto& [n, t] : Registered().byName)
        if (t->isInstance && t->isInstance(c) && (!best || t->IsA(*best))) best = t.get();
    return best;
}

std::vector<std::string> Registry::ComponentNames() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted, with the built-in Transform among them.
    for (auto& [n, _] : Registered().byName) out.push_back(n);
    return out;
}

std::vector<std::string> Registry::Problems() { return Registered().problems; }

namespace {
// Logs the reason itself whenever it returns null, so callers just return false. The what text
// only completes the message for a missing component.
const MethodInfo* LookUp(Component* c, std::string_view method, const char* what) {
    if (!c || !c->alive()) {
        Log::Error(Str("registry: ", what, " '", method, "' on a missing component"));
        return nullptr;
    }
    const ComponentType* t = Registry::Of(c);
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) Log::Error(Str("registry: ", c->TypeName(), " has no registered method '", method, "'"));
    return m;
}

// The match is exact, with no conversion: an int 1 is refused by a method that takes float. This
// matters because the stored callable quietly does nothing when the argument has another type.
bool Fits(ArgKind k, const Arg& a) {
    switch (k) {
        case ArgKind::None: return std::holds_alternative<std::monostate>(a);
        case ArgKind::Bool: return std::holds_alternative<bool>(a);
        case ArgKind::Int: return std::holds_alternative<int>(a);
        case ArgKind::Float: return std::holds_alternative<float>(a);
        case ArgKind::String: return std::holds_alternative<std::string>(a);
    }
    return false;
}
}  // namespace

bool Registry::Invoke(Component* c, std::string_view method, const Arg& arg) {
    const MethodInfo* m = LookUp(c, method, "invoke");
    if (!m) return false;
    if (!Fits(m->arg, arg)) {
        Log::Error(Str("registry: ", c->TypeName(), ".", method, " takes ", ArgKindName(m->arg)));
        return false;
    }
    m->call(c, arg);
    return true;
}

bool Registry::InvokeLater(Component* c, std::string_view method, float delay) {
    const MethodInfo* m = LookUp(c, method, "timed call of");
    if (!m) return false;
    // Only the no-argument overload of TypeBuilder::Method fills in schedule, so an empty one
    // means the method takes an argument.
    if (!m->schedule) {
        Log::Error(Str("registry: ", c->TypeName(), ".", method, " takes an argument and cannot be a timed call"));
        return false;
    }
    // A negative repeat is the signal for a single call.
    m->schedule(c, delay, -1.f);
    return true;
}

bool Registry::InvokeRepeating(Component* c, std::string_view method, float first, float every) {
    const MethodInfo* m = LookUp(c, method, "repeating call of");
    if (!m) return false;
    if (!m->schedule) {
        Log::Error(Str("registry: ", c->TypeName(), ".", method, " takes an argument and cannot be a timed call"));
        return false;
    }
    // A negative interval would turn into a single call, so it is raised to 0 and the call keeps
    // repeating.
    m->schedule(c, first, every < 0.f ? 0.f : every);
    return true;
}

}  // namespace jd::content
