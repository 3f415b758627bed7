/*
 * Converts stencil settings to and from material properties, evaluates the stencil test and
 * operation on the CPU, and builds the two materials that bracket a mask's children. A mask at
 * depth d owns bit 1 << d: MaskMaterial sets it before the children draw and UnmaskMaterial clears
 * it after them. Both start from a given base material and refill a copy kept per mask, so a
 * returned material is valid only until the next call of the same method.
 */
#include "platform/ui/mask.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

namespace stencil {

State StateOf(const Material& m) {
    State s;
    // A property the material lacks leaves the field at its State default, so a plain material
    // passes everywhere and writes nothing.
    auto get = [&m](std::string_view p, int& v) {
        if (m.HasProperty(p)) v = m.GetInt(p);
    };
    get(kRef, s.ref);
    get(kComp, s.comp);
    get(kOp, s.op);
    get(kReadMask, s.readMask);
    get(kWriteMask, s.writeMask);
    get(kColorMask, s.colorMask);
    return s;
}

void Write(Material& m, const State& s) {
    m.SetInt(kRef, s.ref);
    m.SetInt(kComp, s.comp);
    m.SetInt(kOp, s.op);
    m.SetInt(kReadMask, s.readMask);
    m.SetInt(kWriteMask, s.writeMask);
    m.SetInt(kColorMask, s.colorMask);
}

bool Passes(const State& s, int value) {
    // Both sides are cut to the read mask and to eight bits first: with ref 7 and read mask 3, a
    // stored 7 compares as 3 against 3.
    const int r = s.ref & s.readMask & 255, v = value & s.readMask & 255;
    switch (s.comp) {
        case Never: return false;
        // The reference stands on the left, so Less means the reference is below the stored value.
        case Less: return r < v;
        case Equal: return r == v;
        case LessEqual: return r <= v;
        case Greater: return r > v;
        case NotEqual: return r != v;
        case GreaterEqual: return r >= v;
        default: return true;
    }
}

int Applied(const State& s, int value) {
    int out = value;
    switch (s.op) {
        case Zero: out = 0; break;
        case Replace: out = s.ref; break;
        case IncrementSaturate: out = value < 255 ? value + 1 : 255; break;
        case DecrementSaturate: out = value > 0 ? value - 1 : 0; break;
        case Invert: out = ~value; break;
        // May leave the byte range here; the final & 255 wraps it, so with a full write mask 255 +
        // 1 becomes 0 and 0 - 1 becomes 255.
        case IncrementWrap: out = value + 1; break;
        case DecrementWrap: out = value - 1; break;
        default: return value;
    }
    const int wm = s.writeMask & 255;
    // Bits outside the write mask keep their stored value: value 10, out 5 and mask 3 give 8 | 1 =
    // 9.
    return ((value & ~wm) | (out & wm)) & 255;
}

}  // namespace stencil

Graphic* Mask::graphic() const { return gameObject()->GetComponent<Graphic>(); }

void Mask::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    // The first mask to wake stays registered; a second one on the same object does not displace
    // it.
    if (!rt->mask_ || rt->mask_.get() == this) rt->mask_ = this;
}

void Mask::Start() {
    if (!graphic())
        Log::Error(Str("Mask: '", gameObject()->path(), "' has no image or text on its object; it clips nothing"));
}

bool Mask::MaskEnabled() const {
    Graphic* g = graphic();
    return isActiveAndEnabled() && g && g->enabled();
}

namespace {
// A copy of `base` reused in `slot` (so a frame allocates nothing once warm) with the stencil state.
std::shared_ptr<Material> StencilCopy(std::shared_ptr<Material>& slot, const Material& base, const char* suffix,
                                      const stencil::State& s) {
    if (!slot) slot = std::make_shared<Material>();
    *slot = base;
    // Built from the base's name, so the suffix does not pile up when the slot is refilled.
    slot->name = base.name + suffix;
    stencil::Write(*slot, s);
    return slot;
}
}  // namespace

std::shared_ptr<Material> Mask::MaskMaterial(const Material& base, int depth) {
    using namespace stencil;
    if (depth >= kMaxDepth) {
        if (!reportedTooDeep_)
            Log::Error(Str("Mask: '", gameObject()->path(), "' sits inside ", depth,
                           " masks, more than the stencil holds; it clips nothing"));
        reportedTooDeep_ = true;
        // Keeps the base's own stencil settings, so the graphic still draws but marks no bit.
        // UnmaskMaterial returns null at the same depth, as there is nothing to clear.
        return StencilCopy(mask_, base, " (Masked)", StateOf(base));
    }
    const int colour = showMaskGraphic ? 15 : 0;
    const int bit = 1 << depth;
    // The outermost mask tests nothing and overwrites the whole byte with 1, dropping leftover
    // bits.
    if (depth == 0) return StencilCopy(mask_, base, " (Mask)", {1, Always, Replace, 255, 255, colour});
    // Only where every mask above has its bit: a nested mask never reaches past its parents.
    return StencilCopy(mask_, base, " (Mask)", {bit | (bit - 1), Equal, Replace, bit - 1, bit | (bit - 1), colour});
}

std::shared_ptr<Material> Mask::UnmaskMaterial(const Material& base, int depth) {
    using namespace stencil;
    if (depth >= kMaxDepth) return nullptr;
    const int bit = 1 << depth;
    if (depth == 0) return StencilCopy(unmask_, base, " (Unmask)", {1, Always, Zero, 255, 255, 0});
    // Undoes MaskMaterial at the same depth. At depth 2 the mask turned 3 into 7; here 7 & 3
    // equals 3, so the pixel passes and 3 is written back, leaving the parents' bits set.
    return StencilCopy(unmask_, base, " (Unmask)", {bit - 1, Equal, Replace, bit - 1, bit | (bit - 1), 0});
}

}  // namespace jd
