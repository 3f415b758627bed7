/*
 * Stores shader values per material under their property names, and keeps the registry of shared
 * materials. The overloads that take an id turn it back into a name through the table filled by
 * PropertyToID, then call the overloads that take a name, so an id must have come from
 * PropertyToID first. "_Color" and the offset of "_MainTex" live in members of their own, and
 * lookups by name are routed there.
 */
#include "platform/render/material.hpp"
#include "platform/core/hash.hpp"

#include <unordered_map>

#include "platform/core/log.hpp"

namespace jd {

namespace {
std::unordered_map<int, std::string>& IdNames() {
    // Built on first use, so static initialisers in other files can already ask for ids.
    static std::unordered_map<int, std::string> names;
    return names;
}
// std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> all;
    return all;
}
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

// Returns a copy and does not insert the missing key, so reading a property does not make
// HasProperty true.
template <class M, class T>
T Lookup(const M& map, std::string_view key, T fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    // The id is a hash of the name, so it does not depend on the order of calls. It may be
    // negative after the conversion to int.
    int id = int(Fnv1a32(name));
    // A repeated call leaves the stored string alone, and the map keeps its elements in place when
    // it grows, so pointers from NameOfID stay valid.
    IdNames().try_emplace(id, std::string(name));
    return id;
}

const std::string* Shader::NameOfID(int id) {
    auto it = IdNames().find(id);
    return it == IdNames().end() ? nullptr : &it->second;
}

void Material::SetColor(std::string_view prop, const Color& c) {
    if (prop == kColor)
        color = c;
    else
        colors_[std::string(prop)] = c;
}
// An unset colour reads as black; in the getters below numbers and vectors read as zero and a
// matrix as identity.
Color Material::GetColor(std::string_view prop) const {
    return prop == kColor ? color : Lookup(colors_, prop, Color::Black());
}
float Material::GetFloat(std::string_view prop) const { return Lookup(floats_, prop, 0.f); }
int Material::GetInt(std::string_view prop) const { return Lookup(ints_, prop, 0); }
Vector4 Material::GetVector(std::string_view prop) const { return Lookup(vectors_, prop, Vector4(0.f)); }
Matrix4 Material::GetMatrix(std::string_view prop) const { return Lookup(matrices_, prop, Matrix4(1.f)); }
void Material::SetTextureOffset(std::string_view prop, const Vector2& v) {
    if (prop == kMainTex)
        mainTextureOffset = v;
    else
        offsets_[std::string(prop)] = v;
}
Vector2 Material::GetTextureOffset(std::string_view prop) const {
    return prop == kMainTex ? mainTextureOffset : Lookup(offsets_, prop, Vector2(0.f));
}
// The two built-in names are present even when nothing was set. Any other name counts once some
// setter has stored it, a texture offset included.
bool Material::HasProperty(std::string_view p) const {
    return p == kColor || p == kMainTex || floats_.contains(p) || ints_.contains(p) || vectors_.contains(p) ||
           matrices_.contains(p) || colors_.contains(p) || offsets_.contains(p);
}

namespace {
// An unknown id is logged and gives nullptr; the setters then change nothing and GetTextureOffset
// returns zero.
const std::string* Resolve(const Material& m, int id) {
    const std::string* n = Shader::NameOfID(id);
    if (!n) Log::Error(Str("material '", m.name, "': no shader property with id ", id));
    return n;
}
}  // namespace

void Material::SetColor(int id, const Color& c) {
    if (auto* n = Resolve(*this, id)) SetColor(*n, c);
}
void Material::SetFloat(int id, float v) {
    if (auto* n = Resolve(*this, id)) SetFloat(*n, v);
}
void Material::SetInt(int id, int v) {
    if (auto* n = Resolve(*this, id)) SetInt(*n, v);
}
void Material::SetMatrix(int id, const Matrix4& m) {
    if (auto* n = Resolve(*this, id)) SetMatrix(*n, m);
}
void Material::SetTextureOffset(int id, const Vector2& v) {
    if (auto* n = Resolve(*this, id)) SetTextureOffset(*n, v);
}
Vector2 Material::GetTextureOffset(int id) const {
    auto* n = Resolve(*this, id);
    return n ? GetTextureOffset(*n) : Vector2(0.f);
}

// The copy has its own value maps, so changes to it do not reach the original. It is not
// registered, so Find does not return it by its new name.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

// A material without a name is logged and handed back unregistered. An existing name is replaced,
// but holders of the earlier pointer keep the earlier material.
std::shared_ptr<Material> Materials::Add(std::shared_ptr<Material> m) {
    if (!m || m->name.empty()) {
        Log::Error("materials: a material needs a name to be shared");
        return m;
    }
    Registry()[m->name] = m;
    return m;
}

// An empty name still yields a usable material, but Add logs it and each call makes a new one.
std::shared_ptr<Material> Materials::GetOrCreate(std::string_view name) {
    if (auto m = Find(name)) return m;
    return Add(std::make_shared<Material>(std::string(name)));
}

std::shared_ptr<Material> Materials::Find(std::string_view name) {
    auto& all = Registry();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

// Drops only the registry's references; a material lives on while something else holds it.
void Materials::Clear() { Registry().clear(); }

}  // namespace jd
