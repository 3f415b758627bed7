#include "platform/ui/graphic.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

float Graphic::EffectiveAlpha() const { return color.a * GroupsAbove(gameObject()).alpha; }

Color Graphic::TintedColor() const {
    Color c = color;
    if (Selectable* s = tintSource_.get(); s && s->targetGraphic.get() == this) {
        Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

Color Graphic::DrawColor() const {
    Color c = TintedColor();
    c.a *= GroupsAbove(gameObject()).alpha;
    return c;
}

void Graphic::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt->graphic_)
        rt->graphic_ = this;
    else if (rt->graphic_.get() != this)
        Log::Error(Str("ui: '", gameObject()->path(), "' has more than one graphic; only the first one is drawn and hit"));
}

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.f : math::Clamp01(v); }

}  // namespace jd
