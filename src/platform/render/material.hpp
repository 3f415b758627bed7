#pragma once
// Materials are plain data the backend reads when it draws. Instances are shared through Materials
// (by name) and through renderers: a renderer's `sharedMaterial()` is the shared instance, its
// `material()` a copy of its own, made on first use, so tinting one object leaves the others alone.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/math.hpp"

namespace jd {

// Shader property ids: 32-bit FNV-1a of the name (as Animator::StringToHash), remembered so an id
// can be turned back into its name.
struct Shader {
    static int PropertyToID(std::string_view name);
    static const std::string* NameOfID(int id);
};

class Material {
public:
    Material() = default;
    explicit Material(std::string n) : name(std::move(n)) {}

    std::string name;
    // "Standard", "Unlit", or "Jelly": a soft solid that looks translucent (its colour glows through the
    // shaded side and rim) but hides everything behind its front surface.
    std::string shader = "Standard";
    Color color;                   // "_Color"
    std::string mainTexture;       // texture name ("" = none); "_MainTex"
    Vector2 mainTextureOffset{0.f};
    Vector2 mainTextureScale{1.f};
    float transparency = 0.f;      // 0 opaque .. 1 invisible
    float glossiness = 0.5f;

    void SetColor(const Color& c) { color = c; }
    Color GetColor() const { return color; }
    // Named properties. "_Color" is `color` and "_MainTex" the main texture's offset; anything else
    // is kept by name for the shaders that read it (sky gradients, stencil settings, matrices).
    void SetColor(std::string_view prop, const Color& c);
    Color GetColor(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v) { floats_[std::string(prop)] = v; }
    float GetFloat(std::string_view prop) const;
    void SetInt(std::string_view prop, int v) { ints_[std::string(prop)] = v; }
    int GetInt(std::string_view prop) const;
    void SetVector(std::string_view prop, const Vector4& v) { vectors_[std::string(prop)] = v; }
    Vector4 GetVector(std::string_view prop) const;
    void SetMatrix(std::string_view prop, const Matrix4& m) { matrices_[std::string(prop)] = m; }
    Matrix4 GetMatrix(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const Vector2& v);
    Vector2 GetTextureOffset(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const;

    // The same by property id (Shader::PropertyToID); an unknown id is an error and changes nothing.
    void SetColor(int id, const Color& c);
    void SetFloat(int id, float v);
    void SetInt(int id, int v);
    void SetMatrix(int id, const Matrix4& m);
    void SetTextureOffset(int id, const Vector2& v);
    Vector2 GetTextureOffset(int id) const;

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Matrix4, std::less<>> matrices_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector2, std::less<>> offsets_;
};

// Shared materials by name; they live for the whole run.
struct Materials {
    // Registers `m` under its name, replacing an earlier one of that name (renderers that hold the
    // earlier instance keep it). An empty name is refused with an error.
    static std::shared_ptr<Material> Add(std::shared_ptr<Material> m);
    // The material called `name`, created (white, default settings) if there is none yet.
    static std::shared_ptr<Material> GetOrCreate(std::string_view name);
    static std::shared_ptr<Material> Find(std::string_view name);
    static void Clear();
};

}  // namespace jd
