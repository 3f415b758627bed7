/*
 * Implements the controls' reaction to pointer events, along with the values and visuals that
 * follow from them. Selectable keeps the pressed flag and derives state and tint on demand, so a
 * change in a canvas group above needs no notification. Slider and Toggle send changes through
 * their private Set, which stores the value, updates the visuals and only then notifies, so
 * listeners see a finished control. Enabling a control links it to its target graphic and brings
 * the visuals in line with the stored value.
 */
#include "platform/ui/selectable.hpp"

#include <cmath>

namespace jd {

// ---- selectable ----

bool Selectable::IsInteractable() const { return interactable && GroupsAbove(gameObject()).interactable; }

Selectable::SelectionState Selectable::currentState() const {
    // Disabled outranks pressed. The pressed flag survives, so a control that becomes interactable
    // again while held shows as pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    return pointerDown_ ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (currentState()) {
        case SelectionState::Pressed: return colors.pressedColor;
        case SelectionState::Disabled: return colors.disabledColor;
        default: return colors.normalColor;
    }
}

void Selectable::OnPointerDown(const PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }

void Selectable::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt->selectable_) rt->selectable_ = this;
    // Has to be settled before OnEnable, which hooks this control to the graphic. A graphic
    // assigned while enabled is linked only at the next enable.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (Graphic* g = targetGraphic.get()) g->tintSource_ = this;
}

void Selectable::OnDisable() {
    // Execute skips disabled components, so a release during that time would not arrive and the
    // control would come back pressed.
    pointerDown_ = false;
    // Released only if still ours: another control enabled later on the same graphic keeps its
    // tint.
    if (Graphic* g = targetGraphic.get(); g && g->tintSource_.get() == this) g->tintSource_.reset();
}

// ---- button ----

bool Button::Press() {
    // Calls from code pass the same gate as clicks.
    if (!IsActive() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

// ---- slider ----

float Slider::ClampValue(float v) const {
    // The range may be given backwards; std::clamp requires the lower bound first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(lo) || std::isnan(hi)) return v;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;  // a broken value never moves the control
    float nv = ClampValue(v);
    // Compares with the clamped value, not the raw field. If value_ is 0.8 and maxValue drops to
    // 0.5, setting 0.5 just stores it, with no redraw and no event.
    if (nv == value()) {
        value_ = nv;
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

float Slider::normalizedValue() const {
    // An empty range has no proportion to compute and counts as 0.
    if (minValue == maxValue) return 0.f;
    return math::InverseLerp(minValue, maxValue, value());
}

// Range 10 to 20 at 0.25 gives 12.5, which becomes 13 with wholeNumbers.
void Slider::SetNormalizedValue(float n) { SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(n))); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    // Position along the axis from the left or bottom. RightToLeft at n = 0.3 has its edge at 0.7:
    // the fill spans 0.7 to 1 and the handle sits at 0.7.
    float edge = reversed() ? 1.f - n : n;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0.f), hi(1.f);
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            // A filled image takes the plain proportion n and keeps its anchors stretched over the
            // parent.
            img->SetFillAmount(n);
        } else if (reversed()) {
            lo[a] = edge;
        } else {
            hi[a] = edge;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0.f), hi(1.f);
        // Collapses the anchors on the sliding axis only; across it the handle stays stretched.
        lo[a] = hi[a] = edge;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

// Measures against a parent because the handle and fill move with the value, which would shift the
// scale during a drag.
RectTransform* Slider::DragArea() const {
    if (RectTransform* h = handleRect.get())
        if (Transform* p = h->transform()->parent())
            if (auto* rt = p->gameObject()->GetComponent<RectTransform>()) return rt;
    if (RectTransform* f = fillRect.get())
        if (Transform* p = f->transform()->parent())
            if (auto* rt = p->gameObject()->GetComponent<RectTransform>()) return rt;
    return RectTransform::Of(gameObject());
}

void Slider::UpdateDrag(Vector2 screenPos) {
    RectTransform* area = DragArea();
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0.f) return;
    // Local space has its origin at the pivot, so subtracting the rect's corner gives the distance
    // from the left or bottom edge. In a centred area 200 wide, local 50 becomes 50 + 100 = 150,
    // so t is 0.75, or 0.25 when reversed.
    Vector2 local = area->ScreenToLocal(screenPos) - r.position() - offset_;
    float t = math::Clamp01(local[a] / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!MayDrag()) return;
    Selectable::OnPointerDown(e);
    // Clears the previous grab, which UpdateDrag would otherwise subtract from a press on the
    // track.
    offset_ = Vector2(0.f);
    // Grabbing the handle keeps the value; pressing elsewhere on the track jumps to that point.
    RectTransform* handle = handleRect.get();
    if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(e.pointerPressRaycast.screenPosition)) {
        // Distance from the handle's pivot to the grab point; later drags subtract it to keep that
        // point under the pointer.
        offset_ = handle->ScreenToLocal(e.pointerPressRaycast.screenPosition);
    } else {
        UpdateDrag(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    // Checked on each move, so a slider locked in the middle of a drag stops following.
    if (!MayDrag()) return;
    UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Stores the value clamped to the current range. This takes the unchanged path in Set, so the
    // visuals need the separate call below.
    Set(value_, false);
    UpdateVisuals();
}

// ---- toggle ----

void Toggle::Set(bool on, bool notify) {
    // Setting the same state again does not touch the graphic; OnEnable and Start bring it in line
    // instead.
    if (on == on_) return;
    on_ = on;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(on_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(on_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    // Only clicks are gated here; SetIsOn from code works on a locked toggle too.
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!on_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

// The check mark is often wired after the toggle is created.
void Toggle::Start() { UpdateGraphic(); }

}  // namespace jd
