#include "platform/ui/ui_tree.hpp"

#include <algorithm>

#include "platform/ui/input.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

namespace {

struct RootEntry {
    Canvas* canvas;
    int order;
};

struct WalkState {
    int depth = 0;
    int sortingOrder = 0;
};

// Calls visit(graphic, screenRect, groups, state, unmask) for each graphic that draws, in drawing order;
// a mask's graphic once more with unmask set after its children.
template <class Visit>
void VisitNode(GameObject* go, const Rect& parentRect, const UIMap& parentMap, GroupState groups, bool isStart,
               WalkState& ws, Visit& visit) {
    if (!go->activeInHierarchy()) return;
    Rect rect = parentRect;
    UIMap map = parentMap;
    RectTransform* rt = RectTransform::On(go);
    Graphic* masking = nullptr;
    Rect maskRect;
    if (rt) {
        if (!isStart) {
            if (Canvas* c = rt->canvasHere()) {
                if (!c->enabled()) return;          // a disabled nested canvas hides its subtree
                if (c->overrideSorting) return;     // drawn in its own pass
            }
            Vector3 s = go->transform()->localScale();
            RectTransform::Layout(*rt, {s.x, s.y}, parentRect, parentMap, rect, map);
        }
        if (CanvasGroup* g = rt->groupHere(); g && g->enabled()) groups.Apply(*g);
        if (Graphic* gr = rt->graphicHere(); gr && gr->enabled()) {
            Rect screen = map.Apply(rect);
            visit(*gr, screen, groups, ws, false);
            if (Mask* m = rt->maskHere(); m && m->MaskEnabled() && m->graphic() == gr) {
                masking = gr;
                maskRect = screen;
            }
        }
    }
    for (Transform* ch : go->transform()->children()) VisitNode(ch->gameObject(), rect, map, groups, false, ws, visit);
    if (masking) visit(*masking, maskRect, groups, ws, true);
}

// The stencil state a visit draws with.
stencil::State StateFor(Graphic& g, bool unmask) {
    if (!unmask) {
        auto mat = g.materialForRendering();
        // Nearly every graphic draws with the untouched default: no property lookups for those.
        return mat == Graphic::DefaultMaterial() ? stencil::State{} : stencil::StateOf(*mat);
    }
    Mask* m = RectTransform::On(g.gameObject())->maskHere();
    auto mat = m->UnmaskMaterial(*g.baseMaterial(), g.stencilDepth());
    if (!mat) return stencil::State{};  // too deep: its mask pass wrote nothing either
    return stencil::StateOf(*mat);
}

// One pixel of the stencil, replayed along the walk: a graphic covering the point is there only where
// its test passes, and marks the point as its material says. A mask whose graphic is not shown still
// takes hits, as an invisible hit area does.
struct StencilProbe {
    Vector2 p;
    int value = 0;
    // True when `g` is drawn at the point.
    bool Visit(Graphic& g, const Rect& r, bool unmask) {
        if (!r.Contains(p)) return false;
        stencil::State s = StateFor(g, unmask);
        if (!stencil::Passes(s, value)) return false;
        if (s.writes()) value = stencil::Applied(s, value);
        return !unmask;
    }
};

template <class Visit>
void Walk(Visit&& visit) {
    static std::vector<RootEntry> roots;  // reused: no allocation once warm
    roots.clear();
    for (Canvas* c : Canvas::all())
        if (c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas()))
            roots.push_back({c, c->sortingOrder});
    // Stable insertion sort: a handful of canvases, and std::stable_sort would allocate a buffer every call.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j - 1].order > roots[j].order; --j) std::swap(roots[j - 1], roots[j]);
    WalkState ws;
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i].canvas;
        ws.sortingOrder = roots[i].order;
        RectTransform* rt = RectTransform::Of(c->gameObject());
        Rect rect = rt->rect();
        UIMap map = rt->GetScreenMap();
        Transform* parent = c->transform()->parent();
        GroupState groups = parent ? GroupsAbove(parent->gameObject()) : GroupState{};
        VisitNode(c->gameObject(), rect, map, groups, true, ws, visit);
    }
}

bool Hittable(const Graphic& g, const GroupState& groups) {
    return g.raycastTarget && groups.blocksRaycasts && groups.alpha > 0.f;
}

// `r` carried on to the screen's edge past the safe-area strips it reaches.
Rect UnderStrips(Rect r) {
    constexpr float e = 0.5f;
    const Vector2 screen = Screen::size();
    const float bottom = SafeArea::Bottom(screen), top = SafeArea::Top(screen);
    if (bottom > 0.f && r.yMin() <= bottom + e && r.yMax() > bottom) {
        r.height += r.y;
        r.y = 0.f;
    }
    if (top > 0.f && r.yMax() >= screen.y - top - e && r.yMin() < screen.y - top) r.height = screen.y - r.y;
    return r;
}

}  // namespace

void UITree::CollectDrawList(std::vector<UIDrawItem>& out) {
    out.clear();
    Walk([&](Graphic& g, const Rect& r, const GroupState& groups, WalkState& ws, bool unmask) {
        UIDrawItem item;
        item.graphic = &g;
        item.screenRect = g.underSafeArea ? UnderStrips(r) : r;
        item.color = g.TintedColor();
        item.color.a *= groups.alpha;
        item.sortingOrder = ws.sortingOrder;
        item.depth = ws.depth++;
        item.raycast = !unmask && Hittable(g, groups);
        item.stencil = StateFor(g, unmask);
        item.unmask = unmask;
        out.push_back(item);
    });
}

bool UITree::RaycastTop(Vector2 p, RaycastResult& out) {
    out = RaycastResult{};
    Graphic* top = nullptr;
    StencilProbe probe{p};
    Walk([&](Graphic& g, const Rect& r, const GroupState& groups, WalkState& ws, bool unmask) {
        int depth = ws.depth++;
        if (!probe.Visit(g, r, unmask) || !Hittable(g, groups)) return;
        top = &g;  // later in drawing order is on top
        out.depth = depth;
        out.sortingOrder = ws.sortingOrder;
    });
    if (!top) return false;
    out.gameObject = top->gameObject();
    out.graphic = top;
    out.screenPosition = p;
    return true;
}

void UITree::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    StencilProbe probe{p};
    Walk([&](Graphic& g, const Rect& r, const GroupState& groups, WalkState& ws, bool unmask) {
        int depth = ws.depth++;
        if (!probe.Visit(g, r, unmask) || !Hittable(g, groups)) return;
        RaycastResult hit;
        hit.gameObject = g.gameObject();
        hit.graphic = &g;
        hit.screenPosition = p;
        hit.sortingOrder = ws.sortingOrder;
        hit.depth = depth;
        out.push_back(hit);
    });
    std::reverse(out.begin(), out.end());
}

}  // namespace jd
