#pragma once
// UI layout: rectangles anchored in their parent's rectangle, root canvases that cover the screen with a
// scale chosen from the screen size, and canvas groups that fade and lock whole subtrees.
//
// Units: a rect transform's fields are in canvas units (reference pixels). GetWorldRect() is in screen
// pixels, origin bottom-left, after the canvas scale and the transforms' x/y scale (about each pivot).
// Rotation of UI objects is not modelled; the transform's local position is not used by the layout
// (anchoredPosition is the position).
#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class Selectable;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Half-open, so two rects sharing an edge never both hold a point on it.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps a rect transform's local space (origin at its pivot) to screen pixels: screen = offset + scale * local.
struct UIMap {
    Vector2 offset{0.f};
    Vector2 scale{1.f};
    Vector2 Apply(Vector2 local) const { return offset + scale * local; }
    Vector2 Inverse(Vector2 screen) const {
        return {scale.x != 0 ? (screen.x - offset.x) / scale.x : 0.f, scale.y != 0 ? (screen.y - offset.y) / scale.y : 0.f};
    }
    Rect Apply(const Rect& r) const;  // normalised when a scale is negative
};

class RectTransform final : public Component {
public:
    std::string_view TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 anchoredPosition{0.f, 0.f};
    // Scaled down evenly about its pivot (never up) when its rect is wider or taller than its parent's,
    // so a panel made for the usual phone still fits a narrower or shorter screen whole.
    bool shrinkToFit = false;

    // The rect in local space (origin at the pivot), in canvas units.
    Rect rect() const;
    // The rect on screen, in pixels.
    Rect GetWorldRect() const;
    // Local space of this rect transform <-> screen pixels.
    UIMap GetScreenMap() const;
    Vector2 ScreenToLocal(Vector2 screen) const { return GetScreenMap().Inverse(screen); }
    bool ContainsScreenPoint(Vector2 screen) const { return GetWorldRect().Contains(screen); }

    // Stretch to the parent's rect with these insets (0 = fill the parent).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Point anchor at `anchor` with the pivot there too.
    void SetPoint(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});

    // The object's rect transform, added when it has none.
    static RectTransform* Of(GameObject* go);
    // The object's rect transform or none; cheaper than GetComponent (the UI walk calls it per object).
    static RectTransform* On(const GameObject* go);

    // Layout of a child inside its parent: the one formula everything uses.
    static void Layout(const RectTransform& child, const Vector2& localScale, const Rect& parentRect,
                       const UIMap& parentMap, Rect& outRect, UIMap& outMap);

    // The UI components on this object (registered when they wake), without a component search.
    Canvas* canvasHere() const;
    CanvasGroup* groupHere() const;
    Graphic* graphicHere() const;
    Selectable* selectableHere() const;
    Mask* maskHere() const;

    void Awake() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class Mask;
    friend class Selectable;
    // Siblings registered by their Awake, so walking the tree needs no component search.
    Ref<Canvas> canvas_;
    Ref<CanvasGroup> group_;
    Ref<Graphic> graphic_;
    Ref<Selectable> selectable_;
    Ref<Mask> mask_;
};

// The strips at the screen's top and bottom that something over the game keeps for itself (the ad
// banner), in pixels for a screen of the given size; none unless their owner sets them. A root canvas
// with fitSafeArea lays its content out in the rest, so nothing of the game's UI goes under them.
struct SafeArea {
    using Inset = float (*)(Vector2 screenSize);
    static inline Inset top = nullptr;
    static inline Inset bottom = nullptr;
    static float Top(Vector2 screen) { return top ? top(screen) : 0.f; }
    static float Bottom(Vector2 screen) { return bottom ? bottom(screen) : 0.f; }
};

// Screen-space overlay canvas with the scaler built in.
class Canvas final : public Component {
public:
    std::string_view TypeName() const override { return "Canvas"; }

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.f, 1920.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;    // 0 follows the width, 1 the height, between: log-space blend
    float constantScaleFactor = 1.f;   // for ConstantPixelSize
    int sortingOrder = 0;
    bool overrideSorting = false;      // a nested canvas sorts on its own sortingOrder
    bool fitSafeArea = false;          // a root canvas keeps clear of the SafeArea strips

    // Screen pixels per canvas unit (of the root canvas this one belongs to).
    float scaleFactor() const;
    // The scale a root canvas would get on a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;
    // The scale of the default mode (scale with the screen, match width or height) for these values.
    static float ScaleFor(Vector2 screenSize, Vector2 reference, float matchWidthOrHeight);
    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Order used for drawing and hit-testing: the override canvas's or the root's.
    int effectiveSortingOrder() const;
    // The root canvas's size in canvas units.
    Vector2 canvasSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& all() { return enabled_.items(); }

private:
    static inline EnabledList<Canvas> enabled_;
};

class CanvasGroup final : public Component {
public:
    std::string_view TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
};

// What the canvas groups above (and on) an object allow.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Apply(const CanvasGroup& g) {
        float a = math::Clamp01(g.alpha);
        if (g.ignoreParentGroups) {
            alpha = a;
            interactable = g.interactable;
            blocksRaycasts = g.blocksRaycasts;
        } else {
            alpha *= a;
            interactable = interactable && g.interactable;
            blocksRaycasts = blocksRaycasts && g.blocksRaycasts;
        }
    }
};
GroupState GroupsAbove(const GameObject* go);

}  // namespace jd
