/*
 * Checks the registry that ties type names in content to C++ components: finding a type with its
 * fields, events and methods by name, and calling methods by name, at once or on a timer. The
 * tests go from Registry::Find or Registry::Of to a type's record, or through Registry::Invoke to
 * a live component, and then compare the component's own fields. The refused calls return false
 * and leave a log line.
 */
#include <gtest/gtest.h>

#include "fixtures/content_fixture.hpp"
#include "platform/content/registry.hpp"

using namespace jd;
using namespace jd::test;
using content::Registry;

using RegistryTest = ContentWorld;

TEST_F(RegistryTest, RegisteredTypesCarryTheirNameFieldsAndMethods) {
    const auto* probe = Registry::Find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->name, "Probe");
    EXPECT_NE(probe->FindField("rows"), nullptr);
    EXPECT_EQ(probe->FindEvent("onValue")->arg, content::ArgKind::Float);
    EXPECT_EQ(probe->FindMethod("Add")->arg, content::ArgKind::Int);
    EXPECT_EQ(probe->FindMethod("Say")->arg, content::ArgKind::String);
    EXPECT_EQ(Registry::Find("Nope"), nullptr);
    EXPECT_TRUE(Registry::Problems().empty()) << Registry::Problems().front();

    auto* go = w.Make("a");
    auto* sub = go->AddComponent<SubProbe>();
    EXPECT_EQ(sub->TypeName(), "SubProbe");
    EXPECT_EQ(Registry::Of(sub), Registry::Find("SubProbe"));
    EXPECT_TRUE(Registry::Find("SubProbe")->IsA(*probe));
    EXPECT_FALSE(probe->IsA(*Registry::Find("SubProbe")));
    EXPECT_FALSE(Registry::Find("Other")->IsA(*probe));
}

TEST_F(RegistryTest, AnUnregisteredSubclassIsSeenAsItsMostDerivedRegisteredType) {
    struct Local : SubProbe {};
    auto* c = w.Make("a")->AddComponent<Local>();
    EXPECT_EQ(Registry::Of(c), Registry::Find("SubProbe"));
}

TEST_F(RegistryTest, RegistrationInAStaticLibraryLinkedWholeSurvives) {
    const auto* stray = Registry::Find("Stray");
    ASSERT_NE(stray, nullptr) << "the registrar in content_stray_types was dropped by the linker";
    auto t = Resources::Load("stray_user");
    ASSERT_TRUE(t);
    GameObject* g = Instantiate(t);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->components().size(), 2u);
    Component* c = g->components()[1].get();
    EXPECT_EQ(c->TypeName(), "Stray");
    EXPECT_EQ(Registry::Of(c), stray);
    // self gives the address that access expects, and access gives an untyped pointer to the
    // field, so the cast has to match the registered type, here int. The 4 comes from content,
    // since the class itself starts hits at 0.
    EXPECT_EQ(*static_cast<int*>(stray->FindField("hits")->access(stray->self(c))), 4);
    EXPECT_TRUE(Registry::Invoke(c, "Hit"));
    EXPECT_EQ(*static_cast<int*>(stray->FindField("hits")->access(stray->self(c))), 5);
}

TEST_F(RegistryTest, InvokeByNameChecksTheMethodAndItsArgument) {
    auto* p = w.Make("a")->AddComponent<Probe>();
    EXPECT_TRUE(Registry::Invoke(p, "Add", 4));
    EXPECT_TRUE(Registry::Invoke(p, "Say", std::string("hi")));
    EXPECT_TRUE(Registry::Invoke(p, "Ping"));
    EXPECT_EQ(p->sum, 4);
    EXPECT_EQ(p->said, "hi");
    EXPECT_EQ(p->pings, 1);

    // A float is not rounded to fit an int parameter: the call is refused and sum stays at 4.
    EXPECT_FALSE(Registry::Invoke(p, "Add", 1.5f));
    EXPECT_TRUE(w.Logged("Probe.Add takes int"));
    EXPECT_FALSE(Registry::Invoke(p, "Explode"));
    EXPECT_TRUE(w.Logged("Probe has no registered method 'Explode'"));
    EXPECT_EQ(p->sum, 4);
}

TEST_F(RegistryTest, TimedInvocationByNameRunsOnTheGameClock) {
    auto* p = w.Make("a")->AddComponent<Probe>();
    EXPECT_TRUE(Registry::InvokeLater(p, "Ping", 0.5f));
    EXPECT_TRUE(p->IsInvoking(&Probe::Ping));  // the same timed call as the typed API
    w.Seconds(0.4);
    EXPECT_EQ(p->pings, 0);
    // Now 0.4 + 0.2 = 0.6 seconds have passed, beyond the delay of 0.5.
    w.Seconds(0.2);
    EXPECT_EQ(p->pings, 1);

    EXPECT_TRUE(Registry::InvokeRepeating(p, "Ping", 0.1f, 0.25f));
    w.Seconds(1.0);
    EXPECT_EQ(p->pings, 1 + 4);  // at 0.1, 0.35, 0.6, 0.85
    p->CancelInvoke(&Probe::Ping);
    w.Seconds(1.0);
    EXPECT_EQ(p->pings, 5);

    // Add needs an argument and a timed call carries none, so it is refused when asked for, not
    // when due.
    EXPECT_FALSE(Registry::InvokeLater(p, "Add", 1.f));
    EXPECT_TRUE(w.Logged("cannot be a timed call"));
}
