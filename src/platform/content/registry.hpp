#pragma once
// The component registry: the names, fields and bindable methods content may use.
//
// Each type declares itself in its header with JD_COMPONENT (component_decl.hpp, which is all a header
// needs) and registers in a registration source of its room (the game's rooms: content_types.cpp), the
// only sources that include this header:
//
//   class SceneFader : public Component {
//       JD_COMPONENT(SceneFader)
//       ...
//   };
//   JD_REGISTER_COMPONENT(SceneFader) {                // `t` is TypeBuilder<SceneFader>&
//       t.Field("fadeTime", &SceneFader::fadeTime);
//       t.Event("onDone", &SceneFader::onDone);        // Event<> / Event<bool|int|float|std::string>
//       t.Method("FadeIn", &SceneFader::FadeIn);       // void() or void(bool|int|float|std::string)
//   }
//   JD_REGISTER_STRUCT(LevelData) { t.Field("Path", &LevelData::Path); }
//   JD_REGISTER_ENUM(PlayerColor, {{"Green", 0}, {"Blue", 1}, {"Yellow", 2}});
//
// Registration runs from static objects: a library holding registrations must be linked whole
// (jd_whole_archive in CMake), or the linker drops them.
//
// Field types: bool, int, float, double, std::string, Vector2/3/4, Quaternion (Euler degrees in
// content), Color, registered enums and structs, std::vector of any of these, Ref<GameObject>,
// Ref<Transform>, Ref<SomeComponent>, TemplateRef and AssetName. No JSON here on purpose: the readers
// walk these descriptions in registry.cpp/template.cpp.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {
namespace content {

enum class ValueKind : uint8_t {
    Bool, Int, Float, Double, String, Vector2, Vector3, Vector4, Quaternion, Color,
    Enum, Struct, List, GameObjectRef, ComponentRef, Template, Asset
};

// The argument of a bound call or a bindable method.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind : uint8_t { None, Bool, Int, Float, String };
const char* ArgKindName(ArgKind k);

struct TypeInfo;

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    std::function<void*(void*)> access;  // owner (the registered type itself) -> the field
    // Set through a setter instead (component properties such as a clamped fill amount); access is empty.
    std::function<void(void* owner, const void* value)> set;
    // A string that names a template loaded at run time (anything from its first '.' on is ignored):
    // the validator checks that template too.
    bool templatePath = false;
};

// How to hold, copy and fill one C++ value type. One instance per type, created on first use.
struct TypeInfo {
    ValueKind kind = ValueKind::Bool;
    std::string name;  // leaves, enums and structs; lists are named from their element
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*assign)(void* dst, const void* src) = nullptr;
    // Enum
    std::vector<std::pair<std::string, int>> enumValues;
    void (*setInt)(void*, int) = nullptr;
    // Struct
    bool registered = false;
    std::deque<FieldInfo> fields;
    // List
    const TypeInfo* element = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // References. setRef stores the object, false when it is not of the referenced type.
    bool (*setRef)(void* ref, Object* target) = nullptr;
    // ComponentRef: does a registered type (given by its thrower) convert to the referenced type?
    bool (*accepts)(void (*thrower)()) = nullptr;
    Component* (*findOn)(const GameObject*) = nullptr;  // first component of the referenced type

    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};
// "float", "list of LevelData", "reference to Button", ...
std::string DescribeType(const TypeInfo& t);

struct EventInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Adds a handler to the event of `owner`; the handler gets the raised value (null for Event<>).
    std::function<void(void* owner, std::function<void(const Arg*)>)> subscribe;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const Arg&)> call;
    // Timed call (no-argument methods only): repeat < 0 runs once.
    std::function<void(Component*, float delay, float repeat)> schedule;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    uint8_t hookMask = 0;
    bool addable = true;  // false for Transform: every object has one
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*self)(Component*) = nullptr;                  // the object as the registered type
    Component* (*findOn)(const GameObject*) = nullptr;    // first component of this type (or derived)
    bool (*isInstance)(const Component*) = nullptr;       // the component is of this type (or derived)
    void (*thrower)() = nullptr;                          // throws a null pointer of this type
    bool (*catches)(void (*thrower)()) = nullptr;         // is the thrower's type this type or derived?
    std::deque<FieldInfo> fields;
    std::deque<EventInfo> events;
    std::deque<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const EventInfo* FindEvent(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    // This type is `other` or derives from it.
    bool IsA(const ComponentType& other) const { return other.catches && thrower && other.catches(thrower); }
};

class Registry {
public:
    static const ComponentType* Find(std::string_view name);
    // The registered type of a component's dynamic type (null when its type is not registered).
    static const ComponentType* Of(const Component* c);
    template <class T>
    static const ComponentType* Of() {
        return OfType(typeid(T));
    }
    static std::vector<std::string> ComponentNames();
    // Problems found while registering (duplicate names, reserved field names). Loading content on the
    // main thread logs them once (ReportProblemsOnce).
    static std::vector<std::string> Problems();
    static void ReportProblemsOnce();

    // Calls a registered method by name; false (and an error logged) when there is no such method or
    // its argument does not fit.
    static bool Invoke(Component* c, std::string_view method, const Arg& arg = {});
    // Timed call by name (the component's Invoke/InvokeRepeating); no-argument methods only.
    static bool InvokeLater(Component* c, std::string_view method, float delay);
    static bool InvokeRepeating(Component* c, std::string_view method, float first, float every);

    template <class T>
    static int DeclareComponent(const char* macroName, void (*body)(TypeBuilder<T>&));
    template <class T>
    static int DeclareStruct(const char* macroName, void (*body)(TypeBuilder<T>&));
    template <class T>
    static int DeclareEnum(const char* macroName, std::initializer_list<std::pair<const char*, int>> values);

    // Internal.
    static ComponentType* NewComponent(std::string name, std::type_index type);
    static void Problem(std::string what);
    static void CheckFieldName(const std::string& owner, const std::string& name, bool component,
                               const std::deque<FieldInfo>& fields);

private:
    static const ComponentType* OfType(std::type_index t);
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class T>
std::string NameOf(const char* fallback = nullptr) {
    if constexpr (requires { T::StaticTypeName(); })
        return std::string(T::StaticTypeName());
    else if constexpr (std::is_same_v<T, Transform>)
        return "Transform";
    else if constexpr (std::is_same_v<T, Component>)
        return "Component";
    else if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else
        return fallback ? std::string(ShortName(fallback)) : std::string(typeid(T).name());
}

const TypeInfo* Builtin(ValueKind k);

template <class T>
void FillBasics(TypeInfo& t) {
    t.create = []() -> void* { return new T(); };
    t.destroy = [](void* p) { delete static_cast<T*>(p); };
    t.assign = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
}

template <class T>
TypeInfo& EnumInfo() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.kind = ValueKind::Enum;
        t.name = typeid(T).name();
        FillBasics<T>(t);
        t.setInt = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        return t;
    }();
    return info;
}

template <class T>
TypeInfo& StructInfo() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.kind = ValueKind::Struct;
        t.name = typeid(T).name();
        FillBasics<T>(t);
        return t;
    }();
    return info;
}

template <class T>
const TypeInfo* TypeOf();

template <class V>
const TypeInfo* ListInfo() {
    using E = typename V::value_type;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements: use std::vector<int>");
    static const TypeInfo info = [] {
        TypeInfo t;
        t.kind = ValueKind::List;
        FillBasics<V>(t);
        t.element = TypeOf<E>();
        t.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
        return t;
    }();
    return &info;
}

template <class R>
const TypeInfo* RefInfo() {
    using U = typename IsRef<R>::Target;
    static const TypeInfo info = [] {
        TypeInfo t;
        FillBasics<R>(t);
        if constexpr (std::is_same_v<U, GameObject>) {
            t.kind = ValueKind::GameObjectRef;
            t.name = "reference to GameObject";
            t.setRef = [](void* p, Object* o) {
                auto* g = dynamic_cast<GameObject*>(o);
                if (!g) return false;
                *static_cast<R*>(p) = R(g);
                return true;
            };
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields refer to a GameObject or a component");
            t.kind = ValueKind::ComponentRef;
            t.name = "reference to " + NameOf<U>();
            t.setRef = [](void* p, Object* o) {
                auto* c = dynamic_cast<U*>(o);
                if (!c) return false;
                *static_cast<R*>(p) = R(c);
                return true;
            };
            t.accepts = [](void (*thrower)()) {
                try {
                    thrower();
                } catch (U*) {
                    return true;
                } catch (...) {
                }
                return false;
            };
            t.findOn = [](const GameObject* g) -> Component* { return g->GetComponent<U>(); };
        }
        return t;
    }();
    return &info;
}

template <class T>
const TypeInfo* TypeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return Builtin(ValueKind::Bool);
    else if constexpr (std::is_same_v<T, int>)
        return Builtin(ValueKind::Int);
    else if constexpr (std::is_same_v<T, float>)
        return Builtin(ValueKind::Float);
    else if constexpr (std::is_same_v<T, double>)
        return Builtin(ValueKind::Double);
    else if constexpr (std::is_same_v<T, std::string>)
        return Builtin(ValueKind::String);
    else if constexpr (std::is_same_v<T, Vector2>)
        return Builtin(ValueKind::Vector2);
    else if constexpr (std::is_same_v<T, Vector3>)
        return Builtin(ValueKind::Vector3);
    else if constexpr (std::is_same_v<T, Vector4>)
        return Builtin(ValueKind::Vector4);
    else if constexpr (std::is_same_v<T, Quaternion>)
        return Builtin(ValueKind::Quaternion);
    else if constexpr (std::is_same_v<T, Color>)
        return Builtin(ValueKind::Color);
    else if constexpr (std::is_same_v<T, TemplateRef>)
        return Builtin(ValueKind::Template);
    else if constexpr (std::is_same_v<T, AssetName>)
        return Builtin(ValueKind::Asset);
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= sizeof(int), "enum fields are 32-bit");
        return &EnumInfo<T>();
    } else if constexpr (IsVector<T>::value)
        return ListInfo<T>();
    else if constexpr (IsRef<T>::value)
        return RefInfo<T>();
    else {
        static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                      "unsupported field type");
        static_assert(!IsEvent<T>::value, "register events with t.Event");
        return &StructInfo<T>();
    }
}

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<D, std::string>, "bindable arguments are bool, int, float or std::string");
        return ArgKind::String;
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(std::string owner, std::deque<FieldInfo>& fields, ComponentType* comp)
        : owner_(std::move(owner)), fields_(fields), comp_(comp) {}

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another type");
        static_assert(!detail::IsEvent<V>::value, "register events with t.Event");
        Registry::CheckFieldName(owner_, name, comp_ != nullptr, fields_);
        fields_.push_back({std::move(name), detail::TypeOf<V>(), [member](void* owner) -> void* {
                               return &(static_cast<C&>(*static_cast<T*>(owner)).*member);
                           }, {}});
        return *this;
    }

    // A string field holding a template path (see FieldInfo::templatePath).
    template <class C>
    TypeBuilder& TemplatePath(std::string name, std::string C::*member) {
        Field(std::move(name), member);
        fields_.back().templatePath = true;
        return *this;
    }

    // A value content sets through the component's setter (which may clamp or notify).
    template <class V, class C>
    TypeBuilder& Property(std::string name, void (C::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        static_assert(std::is_base_of_v<Component, T>, "properties belong to components");
        static_assert(std::is_base_of_v<C, T>, "the setter belongs to another type");
        Registry::CheckFieldName(owner_, name, true, fields_);
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::TypeOf<Plain>();
        f.set = [setter](void* owner, const void* v) {
            (static_cast<C&>(*static_cast<T*>(owner)).*setter)(*static_cast<const Plain*>(v));
        };
        fields_.push_back(std::move(f));
        return *this;
    }

    // The same through a free function, for engine types whose setting is not a single member call.
    template <class V>
    TypeBuilder& Property(std::string name, void (*setter)(T&, const V&)) {
        static_assert(std::is_base_of_v<Component, T>, "properties belong to components");
        Registry::CheckFieldName(owner_, name, true, fields_);
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::TypeOf<V>();
        f.set = [setter](void* owner, const void* v) { setter(*static_cast<T*>(owner), *static_cast<const V*>(v)); };
        fields_.push_back(std::move(f));
        return *this;
    }

    template <class C, class... A>
    TypeBuilder& Event(std::string name, ::jd::Event<A...> C::*member) {
        static_assert(std::is_base_of_v<Component, T>, "events belong to components");
        static_assert(std::is_base_of_v<C, T>, "the event belongs to another type");
        static_assert(sizeof...(A) <= 1, "content binds events with at most one argument");
        Registry::CheckFieldName(owner_, name, true, fields_);
        EventInfo e;
        e.name = std::move(name);
        if constexpr (sizeof...(A) == 1) e.arg = detail::ArgKindOf<A...>();
        e.subscribe = [member](void* owner, std::function<void(const Arg*)> h) {
            auto& ev = static_cast<C&>(*static_cast<T*>(owner)).*member;
            if constexpr (sizeof...(A) == 0)
                ev.Subscribe([h] { h(nullptr); });
            else
                ev.Subscribe([h](A... v) {
                    Arg a{std::remove_cvref_t<A>(v)...};
                    h(&a);
                });
        };
        comp_->events.push_back(std::move(e));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*m)()) {
        MethodInfo mi = Base(std::move(name), ArgKind::None);
        mi.call = [m](Component* c, const Arg&) { (static_cast<T*>(c)->*m)(); };
        mi.schedule = [m](Component* c, float delay, float repeat) {
            auto* self = static_cast<T*>(c);
            if (repeat < 0.f)
                self->Component::template Invoke<T>(m, delay);
            else
                self->Component::template InvokeRepeating<T>(m, delay, repeat);
        };
        comp_->methods.push_back(std::move(mi));
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*m)(bool)) { return Method1<bool>(std::move(name), m); }
    TypeBuilder& Method(std::string name, void (T::*m)(int)) { return Method1<int>(std::move(name), m); }
    TypeBuilder& Method(std::string name, void (T::*m)(float)) { return Method1<float>(std::move(name), m); }
    TypeBuilder& Method(std::string name, void (T::*m)(std::string)) { return Method1<std::string>(std::move(name), m); }
    TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
        return Method1<std::string>(std::move(name), m);
    }

private:
    MethodInfo Base(std::string name, ArgKind k) {
        static_assert(std::is_base_of_v<Component, T>, "methods belong to components");
        if (comp_->FindMethod(name)) Registry::Problem(owner_ + ": method '" + name + "' is registered twice");
        MethodInfo mi;
        mi.name = std::move(name);
        mi.arg = k;
        return mi;
    }
    template <class A, class M>
    TypeBuilder& Method1(std::string name, M m) {
        MethodInfo mi = Base(std::move(name), detail::ArgKindOf<A>());
        mi.call = [m](Component* c, const Arg& a) {
            if (auto* v = std::get_if<A>(&a)) (static_cast<T*>(c)->*m)(*v);
        };
        comp_->methods.push_back(std::move(mi));
        return *this;
    }

    std::string owner_;
    std::deque<FieldInfo>& fields_;
    ComponentType* comp_;
};

template <class T>
int Registry::DeclareComponent(const char* macroName, void (*body)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "JD_REGISTER_COMPONENT needs a component type");
    static_assert(std::is_same_v<decltype(&T::TypeName), std::string_view (T::*)() const>,
                  "put JD_COMPONENT(Type) in the class body so TypeName() names the registered type");
    static_assert(std::is_default_constructible_v<T>, "content creates components with their default constructor");
    ComponentType* ct = NewComponent(detail::NameOf<T>(macroName), typeid(T));
    if (!ct) return 0;
    ct->hookMask = HookMaskOf<T>();
    ct->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    ct->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    ct->findOn = [](const GameObject* g) -> Component* { return g->GetComponent<T>(); };
    ct->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    ct->thrower = [] { throw static_cast<T*>(nullptr); };
    ct->catches = [](void (*thrower)()) {
        try {
            thrower();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    };
    TypeBuilder<T> b(ct->name, ct->fields, ct);
    body(b);
    return 1;
}

template <class T>
int Registry::DeclareStruct(const char* macroName, void (*body)(TypeBuilder<T>&)) {
    TypeInfo& info = detail::StructInfo<T>();
    if (info.registered) {
        Problem("struct " + info.name + " is registered twice");
        return 0;
    }
    info.registered = true;
    info.name = detail::NameOf<T>(macroName);
    TypeBuilder<T> b(info.name, info.fields, nullptr);
    body(b);
    return 1;
}

template <class T>
int Registry::DeclareEnum(const char* macroName, std::initializer_list<std::pair<const char*, int>> values) {
    static_assert(std::is_enum_v<T>, "JD_REGISTER_ENUM needs an enum type");
    TypeInfo& info = detail::EnumInfo<T>();
    if (!info.enumValues.empty()) {
        Problem("enum " + info.name + " is registered twice");
        return 0;
    }
    info.name = detail::NameOf<T>(macroName);
    for (auto& [n, v] : values) info.enumValues.emplace_back(n, v);
    return 1;
}

}  // namespace content
}  // namespace jd

#define JD_CONTENT_CAT2(a, b) a##b
#define JD_CONTENT_CAT(a, b) JD_CONTENT_CAT2(a, b)

// At namespace scope in the type's source file, followed by the registration body. The names are numbered
// by __COUNTER__, not __LINE__, so that sources built together as one unit never clash.
#define JD_REGISTER_COMPONENT(T) JD_REGISTER_WITH_BODY_N(T, __COUNTER__, DeclareComponent)
#define JD_REGISTER_STRUCT(T) JD_REGISTER_WITH_BODY_N(T, __COUNTER__, DeclareStruct)
#define JD_REGISTER_WITH_BODY_N(T, N, declare)                                                         \
    static void JD_CONTENT_CAT(jd_type_body_, N)(::jd::content::TypeBuilder<T> & t);                  \
    [[maybe_unused]] static const int JD_CONTENT_CAT(jd_type_reg_, N) =                               \
        ::jd::content::Registry::declare<T>(#T, &JD_CONTENT_CAT(jd_type_body_, N));                  \
    static void JD_CONTENT_CAT(jd_type_body_, N)([[maybe_unused]] ::jd::content::TypeBuilder<T> & t)

#define JD_REGISTER_ENUM(T, ...) JD_REGISTER_ENUM_N(T, __COUNTER__, __VA_ARGS__)
#define JD_REGISTER_ENUM_N(T, N, ...)                                  \
    [[maybe_unused]] static const int JD_CONTENT_CAT(jd_enum_reg_, N) = \
        ::jd::content::Registry::DeclareEnum<T>(#T, __VA_ARGS__)
