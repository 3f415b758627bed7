/*
 * Works out how a UI graphic is drawn: its colour from its own colour, the selectable's tint and
 * the groups above, and its material from a base and the stencil masks above. Colour runs from
 * TintedColor to DrawColor; the material runs from baseMaterial and stencilDepth to
 * materialForRendering. Both are worked out anew on each call, so a moved object or a switched
 * mask needs no notice here.
 */
#include "platform/ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/mask.hpp"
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
    // The link back is used only while the selectable still targets this graphic; a stale link
    // leaves the colour untinted.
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
    // The first graphic to wake takes the slot; a repeated Awake of that same graphic passes
    // silently.
    if (!rt->graphic_)
        rt->graphic_ = this;
    else if (rt->graphic_.get() != this)
        Log::Error(Str("ui: '", gameObject()->path(), "' has more than one graphic; only the first one is drawn and hit"));
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() {
    // Not in Materials: clearing the shared list between scenes must not take the UI's material away.
    static const std::shared_ptr<Material> kDefault = [] {
        auto m = std::make_shared<Material>("UI/Default");
        m->shader = "UI/Default";
        stencil::Write(*m, stencil::State{});
        return m;
    }();
    return kDefault;
}

std::shared_ptr<Material> Graphic::baseMaterial() const { return material ? material : DefaultMaterial(); }

int Graphic::stencilDepth() const {
    int depth = 0;
    // The mask test comes before the canvas test, so a mask on the canvas object itself still
    // counts.
    for (const Transform* t = transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        const RectTransform* rt = RectTransform::On(go);
        if (t != transform() && rt)
            if (const Mask* m = rt->maskHere(); m && m->MaskEnabled()) ++depth;
        // A root or sorting canvas draws in a pass of its own: masks outside it do not reach in.
        if (const Canvas* c = go->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas())) break;
    }
    // The clamp bounds the shift by depth in materialForRendering.
    return std::min(depth, stencil::kMaxDepth);
}

std::shared_ptr<Material> Graphic::materialForRendering() {
    std::shared_ptr<Material> base = baseMaterial();
    const int depth = stencilDepth();
    const RectTransform* rt = RectTransform::On(gameObject());
    if (Mask* own = rt ? rt->maskHere() : nullptr; own && own->MaskEnabled() && own->graphic() == this)
        return own->MaskMaterial(*base, depth);
    if (depth == 0) return base;
    // Drawn only where every mask above has set its bit.
    const int bits = (1 << depth) - 1;
    // The base may be shared with other graphics, so the stencil settings go into a private copy.
    // It is allocated once and overwritten on each call, which picks up edits to the base but also
    // changes a pointer handed out earlier.
    if (!maskedMaterial_) maskedMaterial_ = std::make_shared<Material>();
    *maskedMaterial_ = *base;
    maskedMaterial_->name = base->name + " (Masked)";
    // Depth 2 gives bits 3 (binary 11), one bit for each mask above.
    stencil::Write(*maskedMaterial_, {bits, stencil::Equal, stencil::Keep, bits, 0, 15});
    return maskedMaterial_;
}

// NaN gets its own test because its comparisons are false, which a clamp need not catch.
void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.f : math::Clamp01(v); }

}  // namespace jd
