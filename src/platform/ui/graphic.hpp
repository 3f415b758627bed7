#pragma once
// Things a canvas draws: the Graphic base, Image and Text. The model only: the window backend reads these to draw; headless they still
// take part in hit-testing and keep their state.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

class Material;
class Selectable;

class Graphic : public Component {
public:
    std::string_view TypeName() const override { return "Graphic"; }

    Color color = Color::White();
    // Off: pointers pass through to whatever is below.
    bool raycastTarget = true;
    // A panel's full-screen dim: where it reaches the edge of the part of the screen the UI keeps (above
    // the banner's strip, below a top one), it is drawn on over the strip to the screen's edge, so the
    // strip is not left bright under a popup. Layout and touches stay as they are.
    bool underSafeArea = false;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object, none when it is not inside one.
    Canvas* canvas() const;
    // color.a times the canvas groups above.
    float EffectiveAlpha() const;
    // color, tinted by the state of the selectable that uses this graphic.
    Color TintedColor() const;
    // The colour to draw: TintedColor faded by the canvas groups above.
    Color DrawColor() const;

    void Awake() override;

    // The material set in code; none draws with the default UI material.
    std::shared_ptr<Material> material;
    // `material`, or the default UI material (no stencil test, full colour writes).
    std::shared_ptr<Material> baseMaterial() const;
    // The shared default UI material.
    static const std::shared_ptr<Material>& DefaultMaterial();
    // What the graphic draws and is hit with: the base material carrying the stencil settings of the
    // masks above it (and of its own mask). A derived graphic may replace it; the draw list and the hit
    // test both ask this, so a point is hit only where the graphic is drawn.
    virtual std::shared_ptr<Material> materialForRendering();
    // Enabled masks above this graphic (its own one not counted), up to the sorting canvas.
    int stencilDepth() const;

private:
    friend class Selectable;
    friend struct UITree;
    Ref<Selectable> tintSource_;  // set by the selectable whose targetGraphic this is
    std::shared_ptr<Material> maskedMaterial_;  // reused copy of the base with the masks' stencil test
};

class Image : public Graphic {
public:
    std::string_view TypeName() const override { return "Image"; }

    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::string sprite;  // sprite name; empty draws a plain rect
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float v);

private:
    float fillAmount_ = 1.f;
};


enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

class Text final : public Graphic {
public:
    std::string_view TypeName() const override { return "Text"; }

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    std::string font;  // font name; empty uses the default
};


}  // namespace jd
