/*
 * Checks how JSON templates are parsed, how their faults are reported and how they become live
 * objects. Two tables drive the first tests: a field case is put into a small root by WithFields,
 * parsed, instantiated and checked on the Probe, while an error case is only parsed and its error
 * compared by file, JSON pointer and reason. The later tests mostly load templates by name through
 * Resources and examine what Instantiate makes of them: references, nested templates, event
 * bindings and placement. The fixture's world collects log lines, so a test can demand silence or
 * count a message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/content_fixture.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/engine.hpp"

using namespace jd;
using namespace jd::test;

namespace {

// A root Probe with the given fields, beside a child "Child" (with a Probe) and a plain child "Plain".
std::string WithFields(const std::string& fields) {
    // The separating comma is added only when there are fields, so WithFields("") is still valid
    // JSON. The two children give references one target with a Probe and one without.
    return R"({"name": "Root", "components": [{"type": "Probe")" + std::string(fields.empty() ? "" : ", ") + fields +
           R"(}], "children": [{"name": "Child", "components": [{"type": "Probe"}]}, {"name": "Plain"}]})";
}

// Rotation and scale bring rounding errors, so a distance below 1e-4 counts as equal.
bool Near(const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-4f; }

// fields is the text put into the root's Probe. check receives that Probe after Instantiate,
// together with the root, from which it finds the objects a reference should point to.
struct FieldCase {
    const char* name;
    const char* fields;
    std::function<bool(const Probe&, GameObject* root)> check;
};

// A turn of 90 degrees about y carries +z to +x, which checks the quaternion without comparing its
// parts. A colour of three channels gets alpha 1, and each pair of hex digits is divided by 255,
// so 80 becomes 128 / 255. An enum may be given by its name or its number. An explicit null leaves
// a reference unassigned. The disabled Probe must still have had its Awake, once.
const FieldCase kFieldCases[] = {
    {"bool", R"("b": true)", [](const Probe& p, GameObject*) { return p.b; }},
    {"int", R"("i": -42)", [](const Probe& p, GameObject*) { return p.i == -42; }},
    {"int limits", R"("i": 2147483647)", [](const Probe& p, GameObject*) { return p.i == 2147483647; }},
    {"float from integer", R"("f": 3)", [](const Probe& p, GameObject*) { return p.f == 3.f; }},
    {"float", R"("f": 0.25)", [](const Probe& p, GameObject*) { return p.f == 0.25f; }},
    {"double", R"("d": 1e-12)", [](const Probe& p, GameObject*) { return p.d == 1e-12; }},
    {"string", R"("s": "héllo")", [](const Probe& p, GameObject*) { return p.s == "héllo"; }},
    {"Vector2", R"("v2": [1, -2])", [](const Probe& p, GameObject*) { return p.v2 == Vector2(1, -2); }},
    {"Vector3", R"("v3": [1, 2.5, 3])", [](const Probe& p, GameObject*) { return p.v3 == Vector3(1, 2.5f, 3); }},
    {"Vector4", R"("v4": [1, 2, 3, 4])", [](const Probe& p, GameObject*) { return p.v4 == Vector4(1, 2, 3, 4); }},
    {"Quaternion from Euler degrees", R"("q": [0, 90, 0])",
     [](const Probe& p, GameObject*) { return Near(p.q * Vector3(0, 0, 1), Vector3(1, 0, 0)); }},
    {"Color rgb", R"("color": [1, 0.5, 0])",
     [](const Probe& p, GameObject*) { return p.color == Color(1, 0.5f, 0, 1); }},
    {"Color rgba", R"("color": [0, 0, 1, 0.5])",
     [](const Probe& p, GameObject*) { return p.color == Color(0, 0, 1, 0.5f); }},
    {"Color hex", R"("color": "#FF8000")",
     [](const Probe& p, GameObject*) { return p.color == Color(1, 128 / 255.f, 0, 1); }},
    {"Color hex with alpha", R"("color": "#00ff0080")",
     [](const Probe& p, GameObject*) { return p.color == Color(0, 1, 0, 128 / 255.f); }},
    {"enum by name", R"("mood": "Sleepy")", [](const Probe& p, GameObject*) { return p.mood == Mood::Sleepy; }},
    {"enum by number", R"("mood": 1)", [](const Probe& p, GameObject*) { return p.mood == Mood::Angry; }},
    {"struct", R"("row": {"Path": "levels/l1", "StartingPos": [0, 1, 2], "mood": "Angry", "ids": [4, 5]})",
     [](const Probe& p, GameObject*) {
         // The vector, the enum and the list inside the struct are written just as they would be
         // in a component's own fields.
         return p.row.Path == "levels/l1" && p.row.StartingPos == Vector3(0, 1, 2) && p.row.mood == Mood::Angry &&
                p.row.ids == std::vector<int>{4, 5};
     }},
    {"list of float", R"("floats": [1, 2.5, -3])",
     [](const Probe& p, GameObject*) { return p.floats == std::vector<float>{1, 2.5f, -3}; }},
    {"empty list", R"("names": [])", [](const Probe& p, GameObject*) { return p.names.empty(); }},
    {"list of string", R"("names": ["a", "b"])",
     [](const Probe& p, GameObject*) { return p.names == std::vector<std::string>{"a", "b"}; }},
    {"list of struct with references",
     R"("rows": [{"Path": "a", "marker": {"ref": "Child"}}, {"Path": "b", "marker": {"ref": "Plain"}}])",
     [](const Probe& p, GameObject* r) {
         // The size comes first, so a short list fails the check instead of being indexed past its
         // end. Both paths start from the object that holds the Probe, even though they are
         // written inside a list of structs.
         return p.rows.size() == 2 && p.rows[0].Path == "a" && p.rows[0].marker.get() == r->transform()->Find("Child")->gameObject() &&
                p.rows[1].marker.get() == r->transform()->Find("Plain")->gameObject();
     }},
    {"list of object references", R"("gos": [{"ref": "Plain"}, null, {"ref": "."}])",
     [](const Probe& p, GameObject* r) {
         // null keeps its place in the list as an empty entry, so the third reference stays at
         // index 2. "." is the object that holds the component, here the root.
         return p.gos.size() == 3 && p.gos[0].get() == r->transform()->Find("Plain")->gameObject() && !p.gos[1] &&
                p.gos[2].get() == r;
     }},
    {"object reference", R"("go": {"ref": "Plain"})",
     [](const Probe& p, GameObject* r) { return p.go.get() == r->transform()->Find("Plain")->gameObject(); }},
    {"root reference by empty path", R"("go": {"ref": ""})", [](const Probe& p, GameObject* r) { return p.go.get() == r; }},
    {"null reference", R"("go": null)", [](const Probe& p, GameObject*) { return !p.go && !p.go.assigned(); }},
    {"Transform reference", R"("tr": {"ref": "Plain"})",
     [](const Probe& p, GameObject* r) { return p.tr.get() == r->transform()->Find("Plain"); }},
    {"component reference by field type", R"("probe": {"ref": "Child"})",
     [](const Probe& p, GameObject* r) { return p.probe.get() == r->transform()->Find("Child")->gameObject()->GetComponent<Probe>(); }},
    {"component reference by named type", R"("anyc": {"ref": "Child", "component": "Probe"})",
     [](const Probe& p, GameObject* r) { return p.anyc.get() == r->transform()->Find("Child")->gameObject()->GetComponent<Probe>(); }},
    {"component reference to a Transform", R"("anyc": {"ref": "Plain", "component": "Transform"})",
     [](const Probe& p, GameObject* r) { return p.anyc.get() == r->transform()->Find("Plain"); }},
    {"template reference", R"("level": {"template": "door"})", [](const Probe& p, GameObject*) { return p.level.path == "door"; }},
    {"material", R"("asset": {"material": "Jelly"})",
     [](const Probe& p, GameObject*) { return p.asset == AssetName{AssetKind::Material, "Jelly"}; }},
    {"sprite", R"("asset": {"sprite": "Star"})",
     [](const Probe& p, GameObject*) { return p.asset == AssetName{AssetKind::Sprite, "Star"}; }},
    {"clip", R"("asset": {"clip": "pop"})",
     [](const Probe& p, GameObject*) { return p.asset == AssetName{AssetKind::Clip, "pop"}; }},
    {"disabled component", R"("enabled": false)", [](const Probe& p, GameObject*) { return !p.enabled() && p.awakeCount == 1; }},
};

}  // namespace

using TemplateTest = ContentWorld;

TEST_F(TemplateTest, FieldTypesRoundTripFromJsonOntoTheComponent) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        auto t = Parse(WithFields(c.fields));
        ASSERT_TRUE(t);
        // gtest builds the message only when the check fails, so front() is not called on an empty
        // error list.
        EXPECT_TRUE(t->ok()) << t->errors().front().ToString();
        GameObject* root = Instantiate(t);
        ASSERT_NE(root, nullptr);
        Probe* p = ProbeOn(root);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(c.check(*p, root));
        // Lets the next case start without the objects of this one, which have the same names.
        DestroyImmediate(root);
    }
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

namespace {
// A json that is meant to fail holds exactly one fault, because the test demands exactly one
// error. An empty reason marks text that must parse without errors.
struct ErrorCase {
    const char* name;
    std::string json;
    const char* file;     // file named by the error
    const char* pointer;  // JSON pointer
    const char* reason;   // part of the reason
};

// A pointer leads to the value at fault, or to the object around it when a key is missing, as with
// a component without "type". List positions count from 0, so the 2 in [1, 2, 0] is color/1. In a
// pointer "~" is written ~0 and "/" is written ~1, which turns the key a/b~c into a~1b~0c. The
// cycle is blamed on cycle_b, whose include closes the ring, and the chain in the message starts
// at the parsed text itself. The cut-off JSON has 9 characters, so its error is at column 10.
const ErrorCase kErrorCases[] = {
    {"wrong type", WithFields(R"("i": "seven")"), "bad.json", "/components/0/i", "expected an integer, got a string"},
    {"fraction for an int", WithFields(R"("i": 1.5)"), "bad.json", "/components/0/i", "expected an integer, got a number"},
    {"int out of range", WithFields(R"("i": 3000000000)"), "bad.json", "/components/0/i", "does not fit in 32 bits"},
    {"vector of the wrong size", WithFields(R"("v3": [1, 2])"), "bad.json", "/components/0/v3", "expected [x, y, z]"},
    {"unknown field", WithFields(R"("speeed": 1)"), "bad.json", "/components/0/speeed", "unknown field 'speeed' for Probe"},
    {"unknown component type", R"({"name": "R", "components": [{"type": "Nope"}]})", "bad.json", "/components/0/type",
     "unknown component type 'Nope'"},
    {"component without type", R"({"name": "R", "components": [{"i": 1}]})", "bad.json", "/components/0", "missing \"type\""},
    {"Transform as a component", R"({"name": "R", "components": [{"type": "Transform"}]})", "bad.json",
     "/components/0/type", "set it with \"transform\""},
    {"bad reference path", WithFields(R"("go": {"ref": "Child/Nobody"})"), "bad.json", "/components/0/go",
     "no object at 'Child/Nobody'"},
    {"reference above a scene-less root", WithFields(R"("go": {"ref": "Plain/../../.."})"), "bad.json",
     "/components/0/go", ""},  // leaves the template: resolved at instantiation, so no parse error
    {"referenced object lacks the component", WithFields(R"("probe": {"ref": "Plain"})"), "bad.json",
     "/components/0/probe", "'Plain' (Plain) has no component for a reference to Probe"},
    {"named component that does not fit", WithFields(R"("probe": {"ref": "Child", "component": "Other"})"),
     "bad.json", "/components/0/probe/component", "Other does not fit a field of type reference to Probe"},
    {"reference with a stray key", WithFields(R"("go": {"ref": "Child", "component": "Probe"})"), "bad.json",
     "/components/0/go/component", "unknown key 'component'"},
    {"missing template", R"({"name": "R", "children": [{"name": "A"}, {"template": "nope/missing"}]})", "bad.json",
     "/children/1/template", "template 'nope/missing' not found"},
    {"missing template reference", WithFields(R"("level": {"template": "nope/level"})"), "bad.json",
     "/components/0/level/template", "template 'nope/level' not found"},
    {"include cycle", R"({"name": "R", "children": [{"template": "bad/cycle_a"}]})", "bad/cycle_b.json",
     "/children/0/template", "template 'bad/cycle_a' includes itself (bad -> bad/cycle_a -> bad/cycle_b -> bad/cycle_a)"},
    {"enum name", WithFields(R"("mood": "Happy")"), "bad.json", "/components/0/mood", "'Happy' is not a Mood (Calm, Angry, Sleepy)"},
    {"enum number", WithFields(R"("mood": 3)"), "bad.json", "/components/0/mood", "3 is not a value of Mood"},
    {"colour channel", WithFields(R"("color": [1, 2, 0])"), "bad.json", "/components/0/color/1", "colour channels are 0 to 1"},
    {"colour string", WithFields(R"("color": "#12345")"), "bad.json", "/components/0/color", "\"#RRGGBB\""},
    {"struct field", WithFields(R"("row": {"Pth": "x"})"), "bad.json", "/components/0/row/Pth", "unknown field 'Pth' for Row"},
    {"list element", WithFields(R"("floats": [1, "x", 3])"), "bad.json", "/components/0/floats/1", "expected a number, got a string"},
    {"asset kind", WithFields(R"("asset": {"mesh": "Cube"})"), "bad.json", "/components/0/asset/mesh", "unknown asset kind 'mesh'"},
    {"unknown object key", R"({"name": "R", "childs": []})", "bad.json", "/childs", "unknown key 'childs'"},
    {"unknown transform key", R"({"name": "R", "transform": {"pos": [0, 0, 0]}})", "bad.json", "/transform/pos",
     "unknown key 'pos'"},
    {"object without name", R"({"tag": "x"})", "bad.json", "", "missing \"name\""},
    {"child that is not an object", R"({"name": "R", "children": [3]})", "bad.json", "/children/0", "expected an object, got an integer"},
    {"missing method", WithFields(R"("onPing": [{"target": {"ref": "Child", "component": "Probe"}, "method": "Pong"}])"),
     "bad.json", "/components/0/onPing/0/method", "Probe has no registered method 'Pong'"},
    {"method argument of the wrong type",
     WithFields(R"("onPing": [{"target": {"ref": "Child", "component": "Probe"}, "method": "Add", "arg": "x"}])"),
     "bad.json", "/components/0/onPing/0/arg", "expected a 32-bit integer, got a string"},
    {"method needs an argument",
     WithFields(R"("onPing": [{"target": {"ref": "Child", "component": "Probe"}, "method": "Add"}])"), "bad.json",
     "/components/0/onPing/0", "missing \"arg\": Add takes a int"},
    {"method takes no argument",
     WithFields(R"("onPing": [{"target": {"ref": "Child", "component": "Probe"}, "method": "Ping", "arg": 1}])"),
     "bad.json", "/components/0/onPing/0/arg", "Ping takes no argument"},
    {"call target without component", WithFields(R"("onPing": [{"target": {"ref": "Child"}, "method": "Ping"}])"),
     "bad.json", "/components/0/onPing/0/target", "missing \"component\""},
    {"call target path", WithFields(R"("onPing": [{"target": {"ref": "Gone", "component": "Probe"}, "method": "Ping"}])"),
     "bad.json", "/components/0/onPing/0/target", "no object at 'Gone'"},
    {"call target lacks the component",
     WithFields(R"("onPing": [{"target": {"ref": "Plain", "component": "Probe"}, "method": "Ping"}])"), "bad.json",
     "/components/0/onPing/0/target", "'Plain' (Plain) has no Probe component"},
    {"not JSON", R"({"name": )", "bad.json", "", "not valid JSON: parse error at line 1, column 10"},
    {"key with a slash is escaped", WithFields(R"("a/b~c": 1)"), "bad.json", "/components/0/a~1b~0c", "unknown field"},
};
}  // namespace

TEST_F(TemplateTest, EveryContentErrorNamesFilePointerAndReason) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        auto t = Parse(c.json);
        ASSERT_TRUE(t);
        auto errors = t->errors();
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // One mistake must give one error, without others following from it. The message reads
        // errors[1] only when the size is neither 0 nor 1, so that element exists, and it shows
        // the unexpected second error.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[1].ToString());
        const auto& e = errors[0];
        EXPECT_TRUE(e.file.ends_with(c.file)) << e.file;
        EXPECT_EQ(e.pointer, c.pointer);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
        // An empty pointer means the whole document, and ToString then leaves out both the pointer
        // and its colon: "file: reason", not "file: : reason".
        EXPECT_EQ(e.ToString(), e.file + ": " + (e.pointer.empty() ? "" : e.pointer + ": ") + e.reason);
    }
    Resources::ClearCache();  // the cycle files were cached mid-cycle
}

TEST_F(TemplateTest, ABadFieldOrComponentIsSkippedTheRestLoadsAndEachErrorIsLoggedOnce) {
    auto t = Resources::Load("bad/partly_bad");
    // A template with errors is still returned, so a result that is not null does not mean that it
    // has none; ok() and errors() tell.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->errors().size(), 3u);
    GameObject* a = Instantiate(t);
    ASSERT_NE(a, nullptr);
    Probe* p = ProbeOn(a);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->i, 0);       // the bad value left the default
    EXPECT_EQ(p->f, 2.5f);    // its neighbour loaded
    EXPECT_NE(a->GetComponent<Other>(), nullptr);  // the component after the unknown one exists
    EXPECT_EQ(ProbeAt(a, "Fine")->s, "kept");

    // Loading and instantiating again reports nothing new.
    Instantiate(Resources::Load("bad/partly_bad"));
    EXPECT_EQ(Count("partly_bad.json: /components/0/i: expected an integer"), 1);
    EXPECT_EQ(Count("partly_bad.json: /components/0/speeed: unknown field"), 1);
    EXPECT_EQ(Count("partly_bad.json: /components/1/type: unknown component type 'Nope'"), 1);
    // Three lines for three errors: neither the two instances nor the second load added one.
    EXPECT_EQ(w.logs.size(), 3u);
}

TEST_F(TemplateTest, ReferencesResolveToTheirOwnInstanceAndAreSetBeforeAwake) {
    auto t = Resources::Load("pair");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->ok()) << t->errors().front().ToString();
    // Both instances come from the same template object, so whatever a reference resolves to has
    // to be kept per instance and not in the template.
    GameObject* a = Instantiate(t);
    GameObject* b = Instantiate(t);
    ASSERT_TRUE(a && b);
    for (GameObject* root : {a, b}) {
        Probe* p = ProbeOn(root);
        GameObject* child = root->transform()->Find("Child")->gameObject();
        Transform* grand = root->transform()->Find("Child/Grandchild");
        EXPECT_EQ(p->go.get(), child);
        EXPECT_EQ(p->tr.get(), grand);
        EXPECT_EQ(p->probe.get(), child->GetComponent<Probe>());
        EXPECT_EQ(p->anyc.get(), p);
        EXPECT_EQ(p->row.marker.get(), grand->gameObject());
        ASSERT_EQ(p->gos.size(), 3u);
        EXPECT_EQ(p->gos[0].get(), child);
        EXPECT_EQ(p->gos[1].get(), root);
        EXPECT_EQ(p->gos[2].get(), grand->gameObject());
        // The child refers up to the root while the root refers down to the child, so no order of
        // creation would have each target ready when its referrer is made. References can only be
        // set once all these objects exist.
        EXPECT_EQ(ProbeOn(child)->go.get(), root);
        // Awake ran once, after every reference of the instance (including those to objects made later) was set.
        EXPECT_EQ(p->awakeCount, 1);
        // These flags were recorded during Awake, so they show what was set at that moment, which
        // the finished references above cannot.
        EXPECT_TRUE(p->awakeSawGo);
        EXPECT_TRUE(p->awakeSawProbe);
        EXPECT_TRUE(p->awakeSawRowMarker);
    }
    EXPECT_NE(ProbeOn(a)->go.get(), ProbeOn(b)->go.get());
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

TEST_F(TemplateTest, NestedTemplatesExpandWithOverridesAndOwnReferences) {
    auto t = Resources::Load("house");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->ok()) << t->errors().front().ToString();
    EXPECT_EQ(t->objectCount(), 6u);  // House, FrontDoor, its Handle, BackDoor, its Handle, Knocker
    GameObject* house = Instantiate(t);
    ASSERT_NE(house, nullptr);
    Transform* front = house->transform()->Find("FrontDoor");
    Transform* back = house->transform()->Find("BackDoor");
    ASSERT_TRUE(front && back);
    // Overrides work on single parts of the transform: the instance replaces the position, and the
    // door's scale of 2 remains because nothing overrides it.
    EXPECT_TRUE(Near(front->localPosition(), Vector3(1, 2, 3)));  // overridden
    EXPECT_TRUE(Near(front->localScale(), Vector3(2)));          // kept from the door
    EXPECT_EQ(front->gameObject()->tag, "Door");
    EXPECT_EQ(front->Find("Handle")->gameObject()->layer, 3);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_NE(back->gameObject()->GetComponent<Other>(), nullptr);  // added by the instance
    EXPECT_NE(back->Find("Knocker"), nullptr);

    // The door's own reference points into its own instance; the house's into the instances it holds.
    EXPECT_EQ(ProbeOn(front->gameObject())->go.get(), front->Find("Handle")->gameObject());
    EXPECT_EQ(ProbeOn(back->gameObject())->go.get(), back->Find("Handle")->gameObject());
    EXPECT_EQ(ProbeOn(house)->go.get(), front->Find("Handle")->gameObject());
    EXPECT_EQ(ProbeOn(house)->probe.get(), ProbeOn(back->gameObject()));
    // The inactive door's components have not woken; the active one's have.
    EXPECT_EQ(ProbeOn(back->gameObject())->awakeCount, 0);
    EXPECT_EQ(ProbeOn(front->gameObject())->awakeCount, 1);
    // Activation brings the Awake that was held back. The reference was already set when the house
    // was instantiated, so even this late Awake sees it.
    back->gameObject()->SetActive(true);
    EXPECT_EQ(ProbeOn(back->gameObject())->awakeCount, 1);
    EXPECT_TRUE(ProbeOn(back->gameObject())->awakeSawGo);
}

TEST_F(TemplateTest, EventBindingsCallTheTargetMethodWithTheirArgumentOrTheRaisedValue) {
    GameObject* panel = Instantiate(Resources::Load("events"));
    ASSERT_NE(panel, nullptr);
    Probe* emitter = ProbeAt(panel, "Emitter");
    Probe* receiver = ProbeAt(panel, "Receiver");
    ASSERT_TRUE(emitter && receiver);
    // Each ping adds 3 to sum, so two of them make 6. The value event further down adds its fixed
    // 10 once and brings it to 16.
    emitter->onPing.Invoke();
    emitter->onPing.Invoke();
    EXPECT_EQ(receiver->sum, 6);
    EXPECT_EQ(receiver->pings, 2);
    EXPECT_TRUE(receiver->flag);
    EXPECT_EQ(receiver->said, "hello");
    // One raised value reaches two bindings: the one without "arg" passes on the 0.75, and the one
    // with a fixed "arg" ignores it.
    emitter->onValue.Invoke(0.75f);
    EXPECT_EQ(receiver->lastF, 0.75f);  // no "arg": the raised value
    EXPECT_EQ(receiver->sum, 16);       // fixed "arg"

    // A second instance binds to its own receiver.
    GameObject* other = Instantiate(Resources::Load("events"));
    ProbeAt(other, "Emitter")->onPing.Invoke();
    EXPECT_EQ(receiver->pings, 2);
    EXPECT_EQ(ProbeAt(other, "Receiver")->pings, 1);

    // A destroyed target counts as none.
    DestroyImmediate(receiver->gameObject());
    // receiver points to a destroyed object from here on and must not be read again. The emitter
    // can still raise its event, and the calls to the lost target are dropped without a log line.
    emitter->onPing.Invoke();
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

TEST_F(TemplateTest, PathsAboveTheRootResolveFromWhereTheInstanceIsPlaced) {
    auto t = Resources::Load("escape");
    ASSERT_TRUE(t && t->ok());
    // Under a parent: the parent's child.
    GameObject* parent = w.Make("Parent");
    GameObject* sibling = w.Make("Sibling", parent->transform());
    // The template's path climbs above its own root, so what it finds depends on the parent given
    // here. Parsing cannot settle that, which is why t->ok() was already true.
    GameObject* kid = Instantiate(t, parent->transform());
    EXPECT_EQ(ProbeOn(kid)->go.get(), sibling);
    // At the top level: a root object of the active scene.
    GameObject* top = w.Make("Sibling");
    // There are now two objects named Sibling. Without a parent the path looks among the scene's
    // root objects, so it must find top and not the one below Parent.
    EXPECT_EQ(ProbeOn(Instantiate(t))->go.get(), top);

    auto up = Parse(R"({"name": "K", "components": [{"type": "Probe", "tr": {"ref": ".."}}]})", "up");
    ASSERT_TRUE(up->ok());
    EXPECT_EQ(ProbeOn(Instantiate(up, parent->transform()))->tr.get(), parent->transform());
    // Nowhere to go: an error naming the path, and the instance still exists.
    w.logs.clear();
    GameObject* lost = Instantiate(up);
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(ProbeOn(lost)->tr);
    EXPECT_TRUE(w.Logged("up.json: /components/0/tr: no object at '..'")) << (w.logs.empty() ? "" : w.logs[0]);
}

TEST_F(TemplateTest, PlacementIsLocalToTheParentUnlessTheWorldPositionStays) {
    auto t = Parse(R"({"name": "P", "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
                      "children": [{"name": "C", "active": false, "transform": {"position": [0, 0, 1]}}]})",
                   "placed");
    ASSERT_TRUE(t->ok());
    GameObject* parent = w.Make("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale(Vector3(4));

    GameObject* local = Instantiate(t, parent->transform());
    EXPECT_TRUE(Near(local->transform()->localPosition(), Vector3(1, 0, 0)));
    // The local x of 1 is scaled by the parent's 4 and moved by its 10: 1 * 4 + 10 = 14.
    EXPECT_TRUE(Near(local->transform()->position(), Vector3(14, 0, 0)));
    Transform* c = local->transform()->Find("C");
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_TRUE(Near(c->position(), Vector3(14 + 8, 0, 0)));  // (0,0,1) turned 90 degrees, scaled 2 * 4

    // The true keeps the template's placement in world space, so the local values are worked back
    // through the parent: x is (1 - 10) / 4 = -2.25 and the scale is 2 / 4 = 0.5, which give 1 and
    // 2 again in the world.
    GameObject* world = Instantiate(t, parent->transform(), true);
    EXPECT_EQ(world->transform()->parent(), parent->transform());
    EXPECT_TRUE(Near(world->transform()->position(), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(world->transform()->lossyScale(), Vector3(2)));
    // Compared as an angle because q and -q are the same rotation, so the parts of two equal
    // rotations may differ in sign.
    EXPECT_NEAR(math::Angle(world->transform()->rotation(), math::Euler(0, 90, 0)), 0.f, 1e-2f);
}

TEST_F(TemplateTest, InstantiatingNothingIsAnErrorNotACrash) {
    EXPECT_EQ(Instantiate(std::shared_ptr<const Template>()), nullptr);
    EXPECT_TRUE(w.Logged("Instantiate: the template to instantiate is null"));
    // An array is valid JSON but not an object, so Parse returns a template that exists, is not ok
    // and has nothing to build.
    auto broken = Parse(R"([1, 2])", "list");
    EXPECT_FALSE(broken->ok());
    EXPECT_EQ(Instantiate(broken), nullptr);
    // Neither failed call may leave a half-built object behind in the world.
    EXPECT_EQ(w.engine.objectCount(), 0u);
}
