/*
 * Tests the object model that components rest on: lookup by type, references that notice
 * destruction, transform placement and paths, events, scene loading and visibility tracing.
 * Component lookups are compared with a plain dynamic_cast walk over the same hierarchy, so the
 * expected result does not depend on the lookup's own tables. The other tests build a few objects
 * in a fresh world, change them and check values worked out by hand; the event test needs no
 * world.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/trace.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
struct Marker : Component {};

// Component types for lookups: a family with a base, a branch and a final leaf, an unrelated one, one that
// is also an interface beside Component, and more distinct types than a lookup's table has slots.
struct Shape : Component {};
struct Round : Shape {};
// Being final, this type can have no subclasses, so a lookup for it can match only the exact type.
struct Ball final : Round {};
struct Box : Shape {};
struct Tappable {
    virtual ~Tappable() = default;
};
// Tappable is a second base, so its address inside a Button can differ from that of the Component.
// A lookup has to convert the pointer properly, not just reinterpret it.
struct Button : Component, Tappable {};
template <int N>
struct Filler : Component {};

// Each N makes a separate component type, and the comma fold adds them from left to right: a
// sequence of 40 gives Filler<0> to Filler<39>.
template <int... N>
void AddFillers(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Filler<N>>(), ...);
}

// What a lookup must find: every live component dynamic_cast takes for a T, in order, over the hierarchy.
template <class T>
std::vector<T*> CastOver(GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    // An object's own components come before those of its children, and each child's subtree is
    // finished before the next child. GetComponentsInChildren must return the same order, since
    // the vectors are compared element by element.
    for (Transform* ch : go->transform()->children()) {
        auto below = CastOver<T>(ch->gameObject());
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}
}  // namespace

// Lookups remember per type whether it is a T; whatever the order of asking and however many types share
// the table, they find what dynamic_cast finds.
TEST(ComponentLookupTest, FindsWhatDynamicCastFindsForEveryTypeAskedInAnyOrder) {
    test::TestWorld w;
    auto* root = w.Make("root");
    auto* child = w.Make("child");
    child->transform()->SetParent(root->transform());
    // The fillers go in before the shapes on the root and after them on the child, so matches are
    // found both behind and ahead of many unrelated types.
    AddFillers(root, std::make_integer_sequence<int, 40>{});
    root->AddComponent<Ball>();
    root->AddComponent<Box>();
    child->AddComponent<Round>();
    child->AddComponent<Button>();
    child->AddComponent<Shape>();
    AddFillers(child, std::make_integer_sequence<int, 40>{});
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the tables
        SCOPED_TRACE(pass);
        // The argument is a null pointer that only carries the type to look up; it is not
        // dereferenced.
        auto expectSame = [&](auto* typed) {
            using T = std::remove_pointer_t<decltype(typed)>;
            std::vector<T*> found;
            root->GetComponentsInChildren<T>(found);
            EXPECT_EQ(found, CastOver<T>(root)) << typeid(T).name();
            EXPECT_EQ(child->GetComponents<T>(), CastOver<T>(child)) << typeid(T).name();
            auto all = CastOver<T>(root);
            // The single lookup must return the first entry of the full walk, or null when nothing
            // matches.
            EXPECT_EQ(root->GetComponentInChildren<T>(), all.empty() ? nullptr : all.front()) << typeid(T).name();
        };
        // Shape should match four components: Ball and Box on the root, then Round and Shape on
        // the child.
        expectSame(static_cast<Shape*>(nullptr));
        expectSame(static_cast<Round*>(nullptr));
        expectSame(static_cast<Ball*>(nullptr));
        expectSame(static_cast<Box*>(nullptr));
        expectSame(static_cast<Button*>(nullptr));
        expectSame(static_cast<Tappable*>(nullptr));
        expectSame(static_cast<Component*>(nullptr));
        // Filler<7> sits on both objects, so this lookup has two matches.
        expectSame(static_cast<Filler<7>*>(nullptr));
    }
    EXPECT_EQ(child->GetComponent<Shape>(), child->GetComponent<Round>());  // the first Shape is the Round
    EXPECT_EQ(root->GetComponent<Round>(), root->GetComponent<Ball>());
    // The only Ball is on the parent, and GetComponent looks at the object itself, not up or down
    // the hierarchy.
    EXPECT_EQ(child->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(child->GetComponent<Tappable>(), static_cast<Tappable*>(child->GetComponent<Button>()));
}

TEST(RefTest, TestsFalseOnceTheTargetIsDestroyedAndNeverDangles) {
    test::TestWorld w;
    auto* go = w.Make("a");
    auto* m = go->AddComponent<Marker>();
    Ref<Marker> rm(m);
    Ref<GameObject> rg(go);
    Ref<Transform> rt(go->transform());
    EXPECT_TRUE(rm && rg && rt);
    // Destroying the object also ends its components and its transform, so all three references
    // must turn false together.
    DestroyImmediate(go);
    EXPECT_FALSE(rm);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(rm == nullptr);
    // Access through a dead reference throws instead of reading freed memory.
    EXPECT_THROW(rm->enabled(), MissingReference);
    // A new object in the freed slot is not mistaken for the old one.
    w.Frames(1);
    auto* again = w.Make("b")->AddComponent<Marker>();
    EXPECT_FALSE(rm);
    EXPECT_NE(rm.get(), again);
}

TEST(TransformTest, WorldAndLocalPlacementWithParents) {
    test::TestWorld w;
    auto* p = w.Make("p")->transform();
    auto* c = w.Make("c", p)->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(math::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // The parent's scale, rotation and position apply in that order: (0,0,1) is scaled to (0,0,2),
    // turned 90 degrees about y to (2,0,0), then moved by 10 to (12,0,0).
    Vector3 wp = c->position();
    EXPECT_NEAR(wp.x, 12.f, 1e-4f);
    EXPECT_NEAR(wp.z, 0.f, 1e-4f);
    // Setting a world position has to undo the parent's placement to find the local one; reading
    // it back checks that both directions agree.
    c->SetPosition({0, 5, 0});
    Vector3 back = c->position();
    EXPECT_NEAR(back.y, 5.f, 1e-4f);
    EXPECT_NEAR(back.x, 0.f, 1e-4f);
    EXPECT_NEAR(c->lossyScale().x, 2.f, 1e-5f);
}

TEST(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    test::TestWorld w;
    auto* p = w.Make("p")->transform();
    p->SetPosition({5, 0, 0});
    p->SetRotation(math::Euler(0, 180, 0));
    auto* c = w.Make("c")->transform();
    c->SetPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed: (1,2,3) less the
    // parent's (5,0,0) is (-4,2,3), which the half turn makes (4,2,-3).
    c->SetParent(p, true);
    EXPECT_NEAR(glm::distance(c->position(), Vector3(1, 2, 3)), 0.f, 1e-4f);
    EXPECT_EQ(p->childCount(), 1u);
    auto* d = w.Make("d")->transform();
    d->SetLocalPosition({1, 0, 0});
    // With false the local position stays and the world one moves: the half turn makes (1,0,0)
    // into (-1,0,0), and adding 5 gives (4,0,0).
    d->SetParent(p, false);
    EXPECT_NEAR(glm::distance(d->localPosition(), Vector3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(d->position(), Vector3(4, 0, 0)), 0.f, 1e-4f);
    // Cycles are refused.
    p->SetParent(c);
    // c is already a child of p, so the call must leave p at the top level.
    EXPECT_EQ(p->parent(), nullptr);
}

TEST(TransformTest, EulerRoundTrip) {
    for (Vector3 e : {Vector3(0, 0, 0), Vector3(30, 45, 60), Vector3(0, 270, 0), Vector3(350, 10, 5)}) {
        Vector3 back = math::ToEuler(math::Euler(e));
        // Rotations are compared, not the three angles, because different angles can describe the
        // same rotation: 350 degrees about x equals -10.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.1f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformTest, FindByPathAndObjectPath) {
    test::TestWorld w;
    auto* canvas = w.Make("Canvas");
    auto* panel = w.Make("FailPanel", canvas->transform());
    auto* btn = w.Make("Revive", panel->transform());
    EXPECT_EQ(btn->path(), "Canvas/FailPanel/Revive");
    EXPECT_EQ(GameObject::Find("Canvas/FailPanel/Revive"), btn);
    // The transform's search takes a path relative to itself, so the name Canvas is left out here.
    EXPECT_EQ(canvas->transform()->Find("FailPanel/Revive"), btn->transform());
    panel->SetActive(false);
    // The global search skips objects that are hidden through a parent; the button's own flag was
    // not changed.
    EXPECT_EQ(GameObject::Find("Canvas/FailPanel/Revive"), nullptr);
}

TEST(EventTest, HandlersMayUnsubscribeWhileRaised) {
    Event<int> ev;
    std::vector<int> got;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // raised, after the second Subscribe has filled it in.
    EventToken second = 0;
    ev.Subscribe([&](int v) {
        got.push_back(v);
        ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](int v) { got.push_back(v * 10); });
    ev.Invoke(1);
    ev.Invoke(2);
    // The first raise adds 1 and removes the second handler before its turn, so 10 is missing. The
    // second raise adds 2 and unsubscribes the same token again, which must do no harm.
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(SceneTest, ReloadKeepsPersistentObjectsAndRaisesActiveSceneChanged) {
    test::TestWorld w;
    int builds = 0;
    w.engine.SetSceneBuilder(
        [&](int index, Scene& s) {
            ++builds;
            s.name = "scene" + std::to_string(index);
            // Both scenes create an object of this name, so the dead reference below proves the
            // old one went, while Find proves a new one was built.
            GameObject::Create("level_object");
            return true;
        },
        2);
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    auto* keeper = w.Make("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> level(GameObject::Find("level_object"));
    int changes = 0;
    // Subscribed after scene 0 is loaded, so only the switch to scene 1 is counted. The previous
    // scene must still be readable inside the handler.
    w.engine.activeSceneChanged.Subscribe([&](Scene* prev, Scene* next) {
        ++changes;
        EXPECT_EQ(prev->name, "scene0");
        EXPECT_EQ(next->buildIndex, 1);
    });
    SceneManager::LoadScene(1);
    EXPECT_TRUE(level);  // not before the end of the frame
    w.Frames(1);
    EXPECT_FALSE(level);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(GameObject::Find("level_object"), nullptr);
}

TEST(TraceTest, FlaggedObjectsTraceBeingShownAndHiddenByPath) {
    test::TestWorld w;
    // Captured lines are reached without an instance and could remain from earlier use, so they
    // are cleared before recording.
    Trace::ClearCaptured();
    Trace::Capture(true);
    auto* canvas = w.Make("Canvas");
    auto* panel = w.Make("FailPanel", canvas->transform());
    panel->traceVisibility = true;
    // Hiding an object without the flag must add no line, or the count below would be three.
    w.Make("Unflagged", canvas->transform())->SetActive(false);
    panel->SetActive(false);
    canvas->SetActive(false);  // already hidden: nothing new
    panel->SetActive(true);    // still hidden under its parent: nothing
    canvas->SetActive(true);   // shown through its parent
    Trace::Capture(false);
    const auto& lines = Trace::Captured();
    // Stops the test here on a wrong count, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"type\":\"ui\",\"path\":\"Canvas/FailPanel\",\"shown\":false"), std::string::npos);
    EXPECT_NE(lines[1].find("\"type\":\"ui\",\"path\":\"Canvas/FailPanel\",\"shown\":true"), std::string::npos);
}
