#include <string>
#include <vector>

#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

std::vector<std::string> g_log;

struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(const PointerEventData& e) override { g_log.push_back(name() + ":down#" + std::to_string(e.pointerId)); }
    void OnPointerUp(const PointerEventData& e) override { g_log.push_back(name() + ":up#" + std::to_string(e.pointerId)); }
    void OnPointerClick(const PointerEventData& e) override { g_log.push_back(name() + ":click"); }
};

struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(const PointerEventData& e) override { g_log.push_back(name() + ":begin"); }
    void OnDrag(const PointerEventData& e) override {
        g_log.push_back(name() + ":drag " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
    }
    void OnEndDrag(const PointerEventData& e) override { g_log.push_back(name() + ":end"); }
};

// Like the running screen's touch field: a hint shown while no finger is down.
struct TouchField : Component, IPointerDownHandler, IPointerUpHandler {
    Ref<GameObject> help;
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override {
        ++downs;
        if (help) help->SetActive(false);
    }
    void OnPointerUp(const PointerEventData&) override {
        if (help) help->SetActive(true);
    }
};

struct Thrower : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

struct SelfDestroyer : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { DestroyImmediate(gameObject()); }
};

struct Events : testing::Test {
    void SetUp() override { g_log.clear(); }
};

const Vector2 kCentre{540, 960};

}  // namespace

TEST_F(Events, HitTestFollowsDrawingOrder) {
    test::UIWorld w;
    auto* a = w.Box("A", {.5f, .5f}, {400, 400});                  // 340..740 x 760..1160
    auto* b = w.Box("B", {.5f, .5f}, {200, 200}, {100, 0});        // 540..740 x 860..1060
    auto* aChild = w.Box("AChild", {.5f, .5f}, {100, 100}, {150, 0}, a->gameObject());  // 640..740
    EXPECT_EQ(w.TopHit({400, 960}), a->gameObject());
    EXPECT_EQ(w.TopHit({560, 960}), b->gameObject());       // later sibling over earlier
    EXPECT_EQ(w.TopHit({700, 960}), b->gameObject());       // ... and over the earlier sibling's children
    b->raycastTarget = false;
    EXPECT_EQ(w.TopHit({700, 960}), aChild->gameObject());  // a child over its parent
    EXPECT_EQ(w.TopHit({560, 960}), a->gameObject());
    b->raycastTarget = true;

    // Edges are half-open: the shared edge at x=540 belongs to B only.
    EXPECT_EQ(w.TopHit({540, 960}), b->gameObject());
    EXPECT_EQ(w.TopHit({740, 960}), nullptr);

    // Inactive objects and disabled graphics are not there.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(w.TopHit({700, 960}), aChild->gameObject());
    b->gameObject()->SetActive(true);
    b->SetEnabled(false);
    EXPECT_EQ(w.TopHit({560, 960}), a->gameObject());
    b->SetEnabled(true);

    // The draw list and RaycastAll agree with the order.
    std::vector<UIDrawItem> draw;
    UITree::CollectDrawList(draw);
    ASSERT_EQ(draw.size(), 3u);
    EXPECT_EQ(draw[0].graphic.get(), a);
    EXPECT_EQ(draw[1].graphic.get(), aChild);
    EXPECT_EQ(draw[2].graphic.get(), b);
    test::ExpectRect(draw[2].screenRect, {540, 860, 200, 200});
    std::vector<RaycastResult> hits;
    UITree::RaycastAll({700, 960}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), b->gameObject());
    EXPECT_EQ(hits[2].gameObject.get(), a->gameObject());
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

TEST_F(Events, HigherSortingOrderCanvasesAreOnTop) {
    test::UIWorld w;
    auto* under = w.Box("Under", {.5f, .5f}, {200, 200});
    // A canvas created earlier but with a higher sorting order still covers the later one...
    auto* popupCanvasGo = w.Make("Popup");
    auto* popupCanvas = popupCanvasGo->AddComponent<Canvas>();
    auto* over = w.Box("Over", {.5f, .5f}, {100, 100}, {}, popupCanvasGo);
    EXPECT_EQ(w.TopHit(kCentre), over->gameObject());  // same order: the one enabled later
    popupCanvas->sortingOrder = -1;
    EXPECT_EQ(w.TopHit(kCentre), under->gameObject());
    popupCanvas->sortingOrder = 5;
    EXPECT_EQ(w.TopHit(kCentre), over->gameObject());
    // A disabled canvas draws nothing and takes no hits.
    popupCanvas->SetEnabled(false);
    EXPECT_EQ(w.TopHit(kCentre), under->gameObject());
    popupCanvas->SetEnabled(true);

    // A nested canvas that overrides sorting leaves its parent's order.
    popupCanvas->sortingOrder = 0;
    auto* badge = w.Box("Badge", {.5f, .5f}, {50, 50}, {}, under->gameObject());
    auto* badgeCanvas = badge->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(w.TopHit(kCentre), over->gameObject());
    badgeCanvas->overrideSorting = true;
    badgeCanvas->sortingOrder = 10;
    EXPECT_EQ(w.TopHit(kCentre), badge->gameObject());
    test::ExpectRect(badge->rectTransform()->GetWorldRect(), {515, 935, 50, 50});
}

TEST_F(Events, CanvasGroupsAndRaycastTargetDecideWhatBlocks) {
    test::UIWorld w;
    auto* back = w.Box("Back", {.5f, .5f}, {400, 400});
    auto* panel = w.Node("Panel", {.5f, .5f}, {400, 400});
    auto* front = w.Box("Front", {.5f, .5f}, {200, 200}, {}, panel->gameObject());
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    EXPECT_EQ(w.TopHit(kCentre), front->gameObject());

    group->blocksRaycasts = false;
    EXPECT_EQ(w.TopHit(kCentre), back->gameObject());
    group->blocksRaycasts = true;

    // A fully faded group is not there for pointers; a half-faded one is.
    group->alpha = 0.f;
    EXPECT_EQ(w.TopHit(kCentre), back->gameObject());
    group->alpha = .5f;
    EXPECT_EQ(w.TopHit(kCentre), front->gameObject());
    front->color.a = .5f;
    EXPECT_FLOAT_EQ(front->EffectiveAlpha(), .25f);
    std::vector<UIDrawItem> draw;
    UITree::CollectDrawList(draw);
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_FLOAT_EQ(draw[1].color.a, .25f);  // what the backend draws is faded by the group too

    // A group that ignores its parents: blocking comes back even under a see-through parent.
    auto* outer = w.canvasGo->AddComponent<CanvasGroup>();
    outer->blocksRaycasts = false;
    outer->alpha = .5f;
    EXPECT_EQ(w.TopHit(kCentre), nullptr);
    group->ignoreParentGroups = true;
    EXPECT_EQ(w.TopHit(kCentre), front->gameObject());
    EXPECT_FLOAT_EQ(front->EffectiveAlpha(), .25f);  // .5 of its own group only

    // An invisible image still blocks (a touch surface is exactly that).
    group->ignoreParentGroups = false;
    outer->blocksRaycasts = true;
    outer->alpha = 1.f;
    front->color.a = 0.f;
    EXPECT_EQ(w.TopHit(kCentre), front->gameObject());
    // Interactable off does not stop hits, only controls.
    group->interactable = false;
    EXPECT_EQ(w.TopHit(kCentre), front->gameObject());
}

TEST_F(Events, ButtonClicksOnReleaseOverItselfWhenInteractable) {
    test::UIWorld w;
    auto* button = w.ButtonAt("Button", {.5f, .5f}, {200, 100});
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    const Vector2 on{540, 960}, off{100, 100};

    ui::PressAt(on);
    w.Frames(1);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(button->currentState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(clicks, 0);  // nothing on press
    ui::ReleaseAt(on);
    w.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());

    // Pressed on it, released elsewhere: no click, but it is no longer pressed.
    ui::PressAt(on);
    w.Frames(1);
    ui::DragTo(off);
    ui::ReleaseAt(off);
    w.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());

    // Pressed elsewhere, released on it: no click.
    ui::PressAt(off);
    w.Frames(1);
    ui::ReleaseAt(on);
    w.Frames(1);
    EXPECT_EQ(clicks, 1);

    // Press, drag off and back, release on it: a click (no drag handler here to steal it).
    ui::PressAt(on);
    ui::DragTo(off);
    ui::DragTo(on + Vector2(50, 0));
    ui::ReleaseAt(on + Vector2(50, 0));
    w.Frames(1);
    EXPECT_EQ(clicks, 2);

    // Not interactable, by itself or through a group: the press is swallowed, nothing clicks.
    button->interactable = false;
    w.Tap(on);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->currentState(), Selectable::SelectionState::Disabled);
    button->interactable = true;
    auto* group = w.canvasGo->AddComponent<CanvasGroup>();
    group->interactable = false;
    w.Tap(on);
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    ui::TapAt(on);  // press and release in one frame
    w.Frames(1);
    EXPECT_EQ(clicks, 3);

    // The tint the backend draws follows the state.
    EXPECT_EQ(button->targetGraphic.get(), button->GetComponent<Image>());
    ui::PressAt(on);
    w.Frames(1);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->DrawColor().r, button->colors.pressedColor.r);
    ui::ReleaseAt(on);
    w.Frames(1);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->DrawColor().r, 1.f);
}

TEST_F(Events, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    test::UIWorld w;
    auto* panel = w.Box("Panel", {.5f, .5f}, {600, 600});
    auto* rec = panel->gameObject()->AddComponent<Recorder>();
    auto* row = w.Node("Row", {.5f, .5f}, {400, 400}, {}, panel->gameObject());
    auto* icon = w.Box("Icon", {.5f, .5f}, {100, 100}, {}, row->gameObject());
    (void)icon;
    w.Tap(kCentre);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Panel:down#0", "Panel:up#0", "Panel:click"}));

    // A handler on the hit object itself stops the bubbling there.
    g_log.clear();
    icon->gameObject()->AddComponent<Recorder>();
    w.Tap(kCentre);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Icon:down#0", "Icon:up#0", "Icon:click"}));

    // A disabled handler does not count: back to the parent.
    g_log.clear();
    icon->gameObject()->GetComponent<Recorder>()->SetEnabled(false);
    w.Tap(kCentre);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Panel:down#0", "Panel:up#0", "Panel:click"}));

    // A button inside the panel takes its own press; the panel hears nothing.
    g_log.clear();
    auto* button = w.ButtonAt("Button", {.5f, .5f}, {50, 50}, {}, row->gameObject());
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    w.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(g_log.empty());
    (void)rec;
}

TEST_F(Events, DragsStartPastTheThresholdAndStealThePressFromAnotherObject) {
    test::UIWorld w;
    auto* list = w.Box("List", {.5f, .5f}, {600, 600});
    list->gameObject()->AddComponent<Dragger>();
    auto* button = w.ButtonAt("Item", {.5f, .5f}, {200, 100}, {}, list->gameObject());
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    ui::PressAt(kCentre);
    ui::DragTo(kCentre + Vector2(4, 0));  // under the threshold: still a press
    w.Frames(1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(button->isPointerDown());
    ui::DragTo(kCentre + Vector2(20, 0));
    w.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"List:begin", "List:drag 16,0"}));
    EXPECT_FALSE(button->isPointerDown());  // the drag took over: the button was released
    ui::DragTo(kCentre + Vector2(20, -30));
    ui::ReleaseAt(kCentre);
    w.Frames(1);
    EXPECT_EQ(g_log.back(), "List:end");
    EXPECT_EQ(g_log[2], "List:drag 0,-30");
    EXPECT_EQ(clicks, 0);  // released over the button, but the press was gone

    // A short tap on the item still clicks it.
    w.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    const auto* d = w.eventSystem->GetPointerData(0);
    EXPECT_EQ(d, nullptr);  // nothing down any more
}

TEST_F(Events, WithMultiTouchOffASecondFingerNeverReachesTheUI) {
    test::UIWorld w;
    auto* surface = w.Box("TouchField", {0, 0}, {0, 0});
    surface->rectTransform()->Stretch();
    surface->color.a = 0.f;
    auto* help = w.Node("Help", {.5f, .5f}, {100, 100})->gameObject();
    auto* field = surface->gameObject()->AddComponent<TouchField>();
    field->help = help;
    Input::multiTouchEnabled = false;

    ui::PressAt({100, 100}, 0);
    w.Frames(1);
    EXPECT_FALSE(help->activeSelf());
    ui::PressAt({900, 1500}, 1);
    w.Frames(1);
    EXPECT_EQ(field->downs, 1);
    // The second finger lifting must not show the hint while the first is still down.
    ui::ReleaseAt({900, 1500}, 1);
    w.Frames(1);
    EXPECT_FALSE(help->activeSelf());
    ui::ReleaseAt({100, 100}, 0);
    w.Frames(1);
    EXPECT_TRUE(help->activeSelf());

    // Multi-touch on: both fingers press.
    Input::multiTouchEnabled = true;
    ui::PressAt({100, 100}, 0);
    ui::PressAt({900, 1500}, 1);
    w.Frames(1);
    EXPECT_EQ(field->downs, 3);
    EXPECT_EQ(w.eventSystem->pressedPointerCount(), 2);
    EXPECT_TRUE(w.eventSystem->IsPointerOverGameObject(1));
}

TEST_F(Events, OnlyTheCurrentEventSystemWorksAndDisablingOneLiftsItsPresses) {
    test::UIWorld w;
    auto* surface = w.Box("Field", {.5f, .5f}, {400, 400});
    auto* field = surface->gameObject()->AddComponent<TouchField>();
    field->help = w.Node("Help", {0, 0}, {10, 10})->gameObject();
    auto* second = w.Make("Popup EventSystem")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current, w.eventSystem);

    ui::PressAt(kCentre);
    w.Frames(1);
    EXPECT_EQ(field->downs, 1);  // once, not once per event system
    EXPECT_FALSE(field->help->activeSelf());

    // Disabling the current one lifts the finger it held, and the other takes over.
    w.eventSystem->SetEnabled(false);
    EXPECT_TRUE(field->help->activeSelf());
    EXPECT_EQ(EventSystem::current, second);
    ui::ReleaseAt(kCentre);
    w.Frames(1);
    w.Tap(kCentre);
    EXPECT_EQ(field->downs, 2);

    // An input module that is present but disabled blocks input.
    auto* module = second->gameObject()->AddComponent<StandaloneInputModule>();
    module->SetEnabled(false);
    w.Tap(kCentre);
    EXPECT_EQ(field->downs, 2);
    module->SetEnabled(true);
    w.Tap(kCentre);
    EXPECT_EQ(field->downs, 3);

    second->SetEnabled(false);
    EXPECT_EQ(EventSystem::current, nullptr);
    w.Tap(kCentre);
    EXPECT_EQ(field->downs, 3);
}

TEST_F(Events, AThrowingOrSelfDestroyingHandlerCostsOnlyItsOwnEvent) {
    test::UIWorld w;
    w.Box("Bad", {.5f, .5f}, {100, 100}, {-300, 0})->gameObject()->AddComponent<Thrower>();
    w.Box("Gone", {.5f, .5f}, {100, 100}, {300, 0})->gameObject()->AddComponent<SelfDestroyer>();
    auto* ok = w.Box("Ok", {.5f, .5f}, {100, 100});
    auto* rec = ok->gameObject()->AddComponent<Recorder>();
    (void)rec;
    ui::PressAt({240, 960}, 0);
    ui::PressAt({840, 960}, 1);
    ui::PressAt(kCentre, 2);
    w.Frames(1);
    EXPECT_TRUE(w.Logged("OnPointerDown"));
    EXPECT_TRUE(w.Logged("boom"));
    ui::ReleaseAt({240, 960}, 0);
    ui::ReleaseAt({840, 960}, 1);
    ui::ReleaseAt(kCentre, 2);
    w.Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Ok:down#2", "Ok:up#2", "Ok:click"}));
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
}
