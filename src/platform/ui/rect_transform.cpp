/*
 * Turns anchors, pivots and canvas settings into rectangles and local-to-screen maps. Each
 * geometry query recurses from its object up to the root canvas, then applies the layout formula
 * once per level on the way back down. Nothing is cached, so a changed field or screen size shows
 * in the next query. Canvases and canvas groups also record themselves on their object's rect
 * transform as they wake, which lets tree walks read them without a component search.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/log.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/mask.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

// A negative scale swaps the corners, so they are sorted again. With offset 100 and scale -1, a
// rect from 0 to 40 maps to 100 and 60, giving x 60 and width 40.
Rect UIMap::Apply(const Rect& r) const {
    Vector2 a = Apply(r.min()), b = Apply(r.max());
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---- layout ----

void RectTransform::Layout(const RectTransform& c, const Vector2& localScale, const Rect& pr, const UIMap& pm,
                           Rect& outRect, UIMap& outMap) {
    // Anchors are fractions of the parent's rect. That rect is measured from the parent's own
    // pivot, so its minimum is often negative and has to be added.
    Vector2 aMin = pr.min() + c.anchorMin * pr.size();
    Vector2 aMax = pr.min() + c.anchorMax * pr.size();
    // With equal anchors sizeDelta is the size itself; with spread anchors it is a difference.
    // Anchors 0 and 1 in a parent 300 wide with sizeDelta -20 give 280.
    Vector2 size = aMax - aMin + c.sizeDelta;
    // anchoredPosition is the pivot's offset from the anchor reference point (the anchors blended by the pivot).
    Vector2 pivotPos = aMin + (aMax - aMin) * c.pivot + c.anchoredPosition;
    // Local zero is the pivot: a width of 200 with pivot 0.25 runs from -50 to 150.
    outRect = {-size.x * c.pivot.x, -size.y * c.pivot.y, size.x, size.y};
    // Only the parent's map places the pivot. This object's own scale is left out of the offset,
    // so scaling keeps the pivot where it is.
    outMap.offset = pm.Apply(pivotPos);
    // The fit goes into the map and not into outRect: a 500 wide panel in a 400 wide parent keeps
    // its width of 500 and is drawn at 0.8. The size test avoids dividing by zero.
    float fit = 1.f;
    if (c.shrinkToFit && size.x > 0.f && size.y > 0.f)
        fit = std::min({1.f, pr.width / size.x, pr.height / size.y});
    // A parent rect with a negative size would make the fit negative and mirror the panel, so it
    // stops at zero.
    outMap.scale = pm.scale * localScale * std::max(fit, 0.f);
}

namespace {

// The scale comes from the whole screen, so a safe area shortens the canvas without shrinking its UI.
void RootCanvasLayout(const Canvas& c, Rect& rect, UIMap& map) {
    const Vector2 screen = Screen::size();
    float sf = c.ScaleFactorFor(screen);
    float bottom = 0.f, top = 0.f;
    if (c.fitSafeArea) {
        // Each strip may take at most half the screen, so the height left over cannot fall below
        // zero.
        bottom = std::clamp(SafeArea::Bottom(screen), 0.f, screen.y * 0.5f);
        top = std::clamp(SafeArea::Top(screen), 0.f, screen.y * 0.5f);
    }
    Vector2 size = Vector2(screen.x, screen.y - bottom - top) / sf;
    rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // The canvas origin is the middle of the free area. On a 1920 high screen with 200 kept at the
    // bottom and 100 at the top, that is 200 + 1620 / 2 = 1010.
    map.offset = Vector2(screen.x * 0.5f, bottom + (screen.y - bottom - top) * 0.5f);
    map.scale = Vector2(sf);
}

// The rect of `t` in its local space and its map to the screen, from the root down.
void Resolve(const Transform* t, Rect& rect, UIMap& map) {
    const GameObject* go = t->gameObject();
    const Canvas* canvas = go->GetComponent<Canvas>();
    // The recursion ends here, so a root canvas ignores its own anchors and local scale. A nested
    // canvas is laid out like any other object.
    if (canvas && canvas->isRootCanvas()) {
        RootCanvasLayout(*canvas, rect, map);
        return;
    }
    Rect pr;
    UIMap pm;
    if (t->parent()) {
        Resolve(t->parent(), pr, pm);
    } else {
        // Outside any canvas: the screen itself in pixels, origin bottom-left.
        pr = {0.f, 0.f, float(Screen::width), float(Screen::height)};
        pm = {};
    }
    const RectTransform* rt = RectTransform::On(go);
    if (!rt) {  // a plain object inside a canvas passes its parent's rect through
        rect = pr;
        map = pm;
        return;
    }
    Vector3 s = t->localScale();
    RectTransform::Layout(*rt, {s.x, s.y}, pr, pm, rect, map);
}

}  // namespace

Rect RectTransform::rect() const {
    Rect r;
    UIMap m;
    Resolve(transform(), r, m);
    return r;
}

UIMap RectTransform::GetScreenMap() const {
    Rect r;
    UIMap m;
    Resolve(transform(), r, m);
    return m;
}

Rect RectTransform::GetWorldRect() const {
    Rect r;
    UIMap m;
    Resolve(transform(), r, m);
    return m.Apply(r);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot is central, so uneven insets move it by half their difference. Left 30 and right
    // 10 in a parent 400 wide give width 360 and shift 10, which spans 30 to 390.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetPoint(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = On(go)) return rt;
    return go->AddComponent<RectTransform>();
}

// Expects a non-null object; Of tests for null before calling it.
RectTransform* RectTransform::On(const GameObject* go) {
    // The class is final, so comparing the dynamic type is exact and much cheaper than a dynamic_cast.
    for (auto& c : go->components())
        if (c->alive() && typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// These stay null until the matching component has woken and registered itself.
Canvas* RectTransform::canvasHere() const { return canvas_.get(); }
CanvasGroup* RectTransform::groupHere() const { return group_.get(); }
Graphic* RectTransform::graphicHere() const { return graphic_.get(); }
Selectable* RectTransform::selectableHere() const { return selectable_.get(); }
Mask* RectTransform::maskHere() const { return mask_.get(); }

void RectTransform::Awake() {
    // A duplicate is reported but kept; On returns the first live one in component order.
    for (auto* other : gameObject()->GetComponents<RectTransform>())
        if (other != this) {
            Log::Error(Str("ui: '", gameObject()->path(), "' has two rect transforms; the first one is used"));
            break;
        }
}

// ---- canvas ----

float Canvas::ScaleFactorFor(Vector2 s) const {
    // Falling back to 1 keeps the factor positive, since callers divide by it.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    Vector2 ref = referenceResolution;
    if (ref.x <= 0.f || ref.y <= 0.f || s.x <= 0.f || s.y <= 0.f) return 1.f;
    float rw = s.x / ref.x, rh = s.y / ref.y;
    switch (screenMatchMode) {
        // The smaller ratio keeps the whole reference area on screen; the larger one below fills
        // the screen and may cut some of it off.
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        default: break;
    }
    return ScaleFor(s, ref, matchWidthOrHeight);
}

// Blend in log space so that a screen twice as wide and half as tall scales by 1 at a match of 0.5.
float Canvas::ScaleFor(Vector2 s, Vector2 ref, float matchWidthOrHeight) {
    if (ref.x <= 0.f || ref.y <= 0.f || s.x <= 0.f || s.y <= 0.f) return 1.f;
    float m = math::Clamp01(matchWidthOrHeight);
    // This is a weighted geometric mean: ratios 1 and 4 at a match of 0.5 have logs 0 and 2, blend
    // to 1 and give a scale of 2.
    float logBlend = std::log2(s.x / ref.x) * (1.f - m) + std::log2(s.y / ref.y) * m;
    return std::exp2(logBlend);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first canvas, so the outermost one
    // wins.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::scaleFactor() const { return rootCanvas()->ScaleFactorFor(Screen::size()); }

Vector2 Canvas::canvasSize() const { return Screen::size() / scaleFactor(); }

int Canvas::effectiveSortingOrder() const {
    // A nested canvas without overrideSorting is passed over and takes the order of the next one
    // up that overrides or is the root.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
    return sortingOrder;
}

void Canvas::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    // The first canvas to wake keeps the slot.
    if (!rt->canvas_) rt->canvas_ = this;
}
void Canvas::OnEnable() { enabled_.Add(this); }
void Canvas::OnDisable() { enabled_.Remove(this); }

// ---- canvas group ----

void CanvasGroup::Awake() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt->group_) rt->group_ = this;
}

GroupState GroupsAbove(const GameObject* go) {
    GroupState s;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group has no effect, and its ignoreParentGroups does not end the walk either.
        if (!g || !g->enabled()) continue;
        s.alpha *= math::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after the group's own values are counted, so only groups further up are left out.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace jd
