#pragma once
// What a component header needs to declare itself to content: JD_COMPONENT, the asset and template
// field types, and TypeBuilder by name (for a template that registers shared fields). Small on purpose:
// every component header includes it; only sources that register or look types up include registry.hpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace jd {

// {"material": "Jelly"}, {"sprite": "Star"}, {"clip": "pop"}: an asset named in content. Which kind a
// field needs is the owning module's business; the loader keeps the kind so it can check.
enum class AssetKind : uint8_t { None, Material, Sprite, Clip };
struct AssetName {
    AssetKind kind = AssetKind::None;
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const AssetName&, const AssetName&) = default;
};

// {"template": "levels/level01"}: a template path (without extension), loaded with Resources when needed.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

namespace content {

template <class T>
class TypeBuilder;

namespace detail {

constexpr std::string_view ShortName(std::string_view n) {
    size_t p = n.rfind("::");
    return p == std::string_view::npos ? n : n.substr(p + 2);
}

}  // namespace detail
}  // namespace content
}  // namespace jd

// Inside the class body: names the type for TypeName() and the registry. Leaves the access public.
#define JD_COMPONENT(T)                                                                                   \
public:                                                                                                   \
    static constexpr std::string_view StaticTypeName() { return ::jd::content::detail::ShortName(#T); } \
    std::string_view TypeName() const override { return StaticTypeName(); }
