#pragma once
// Scene-wide drawing settings and lights. RenderSettings is static: it outlives scene loads, and the
// level reset writes the sky and fog of each level into it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

struct RenderSettings {
    static inline std::string skybox;  // name of the sky material in Materials ("" = clear colour)
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    static inline float fogStartDistance = 0.f;  // linear fog
    static inline float fogEndDistance = 300.f;
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.f};
};

class Light final : public Component {
public:
    std::string_view TypeName() const override { return "Light"; }
    enum class Type { Directional, Point };
    Type type = Type::Directional;  // directional lights shine along the transform's forward
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;  // point lights
    bool shadows = true;
};

}  // namespace jd
