/*
 * Offers two ways to drive the UI. The pointer helpers only post events to Input, while the path
 * helpers find an object by name and act on its component directly. Because the direct route
 * bypasses pointer delivery, it first checks the object, its control and the canvas groups above
 * it, and a click also tests what lies over the button. A refusal is logged with its reason and
 * returned as false.
 */
#include "platform/ui/ui_actions.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_tree.hpp"

namespace jd::ui {

void PressAt(Vector2 p, int id) { Input::PostPointerDown(id, p); }
void DragTo(Vector2 p, int id) { Input::PostPointerMove(id, p); }
void ReleaseAt(Vector2 p, int id) { Input::PostPointerUp(id, p); }
void TapAt(Vector2 p, int id) {
    Input::PostPointerDown(id, p);
    Input::PostPointerUp(id, p);
}

namespace {

// Root objects are matched here by the first path segment, and Find resolves the rest below them.
// For "Canvas/FailPanel/Revive" the root is "Canvas" and the rest is "FailPanel/Revive". When
// several roots share a name, the next one is tried if the rest is not found under the first.
GameObject* FindInScene(const Scene* s, std::string_view path) {
    if (!s || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : s->rootObjects()) {
        if (!r->alive() || r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Why a player could not reach the control on `go`, empty when they could.
std::string Unreachable(GameObject* go, const Selectable* sel, std::string_view what) {
    if (!go->activeInHierarchy()) {
        std::string hidden = go->path();
        // Each inactive ancestor overwrites the last, so the message names the topmost one, which
        // has to be activated first.
        for (Transform* t = go->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) hidden = t->gameObject()->path();
        return hidden == go->path() ? "it is inactive" : Str("it is inactive (hidden by '", hidden, "')");
    }
    if (!sel) return Str("it has no ", what);
    if (!sel->enabled()) return Str("its ", what, " is disabled");
    if (!sel->interactable) return Str("its ", what, " is not interactable");
    // Walks the groups itself instead of calling GroupsAbove, because the message must name the
    // group that blocks.
    for (Transform* t = go->transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            if (!g->interactable) return Str("the canvas group on '", t->gameObject()->path(), "' is not interactable");
            if (!g->blocksRaycasts) return Str("the canvas group on '", t->gameObject()->path(), "' lets pointers through");
            if (g->ignoreParentGroups) break;
        }
    }
    return {};
}

template <class T>
T* Reachable(std::string_view path, std::string_view action, std::string_view what) {
    // T must derive from Selectable. A missing component is passed on as null, and Unreachable
    // turns that into the "has no" message.
    GameObject* go = FindByPath(path);
    if (!go) {
        Log::Warning(Str("ui: cannot ", action, " '", path, "': there is no such object"));
        return nullptr;
    }
    T* c = go->GetComponent<T>();
    std::string why = Unreachable(go, c, what);
    if (!why.empty()) {
        Log::Warning(Str("ui: cannot ", action, " '", path, "': ", why));
        return nullptr;
    }
    return c;
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    Engine& e = Engine::Get();
    // The active scene wins when both scenes hold the same path.
    if (GameObject* g = FindInScene(e.activeScene(), path)) return g;
    return FindInScene(e.persistentScene(), path);
}

bool ScreenCenterOf(std::string_view path, Vector2& out) {
    GameObject* go = FindByPath(path);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // On failure out is left as it was.
    if (!rt) return false;
    out = rt->GetWorldRect().center();
    return true;
}

// What a finger at the button's centre would hit instead of it (null when it hits the button or a part
// of it): a popup, a panel or the banner over it.
GameObject* CoveredBy(const Button& b) {
    auto* rt = b.gameObject()->GetComponent<RectTransform>();
    if (!rt) return nullptr;
    RaycastResult hit;
    // No hit counts as not covered, so a button without a raycast target at its centre can still
    // be clicked by path.
    if (!UITree::RaycastTop(rt->GetWorldRect().center(), hit)) return nullptr;
    // Walking up from the hit object lets a label or icon inside the button count as the button
    // itself.
    for (Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
        if (t == b.transform()) return nullptr;
    return hit.gameObject.get();
}

bool ClickByPath(std::string_view path) {
    Button* b = Reachable<Button>(path, "click", "button");
    if (!b) return false;
    if (GameObject* cover = CoveredBy(*b)) {
        Log::Warning(Str("ui: cannot click '", path, "': '", cover->path(), "' is over it"));
        return false;
    }
    // Press makes its own decision, so it can still refuse after the checks above have passed.
    if (!b->Press()) {
        Log::Warning(Str("ui: cannot click '", path, "': the button refused the click"));
        return false;
    }
    return true;
}

bool SetSliderByPath(std::string_view path, float value) {
    // NaN compares false with every number, so it is turned away before it reaches the slider's
    // range handling.
    if (std::isnan(value)) {
        Log::Warning(Str("ui: cannot set slider '", path, "': the value is not a number"));
        return false;
    }
    Slider* s = Reachable<Slider>(path, "set slider", "slider");
    if (!s) return false;
    // The slider clamps the value and rounds it for whole numbers, so true does not mean that
    // exactly this value was stored.
    s->SetValue(value);
    return true;
}

}  // namespace jd::ui
