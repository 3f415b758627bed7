/*
 * Checks scenes that are built from content files. ContentScenes::Install gives the engine a list
 * of scenes whose positions become their build indexes; loading an index builds the top-level
 * objects, which the tests then look up by name. References in a scene start at its top level
 * rather than at a single root, so the tests follow them into and out of included templates. The
 * last test parses scene text directly, without the engine's scene list.
 */
#include <gtest/gtest.h>

#include "fixtures/content_fixture.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine.hpp"

using namespace jd;
using namespace jd::test;

using SceneTest = ContentWorld;

TEST_F(SceneTest, TheSceneBuilderBuildsContentScenesByBuildIndex) {
    ContentScenes::Install(w.engine, {"first", "scenes/second.json"});
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    std::vector<std::string> changes;
    // Subscribed before the first load so that both changes are recorded. A null from would show
    // as "-", but the first change comes from a scene named "Untitled".
    SceneManager::activeSceneChanged().Subscribe([&](Scene* from, Scene* to) {
        changes.push_back((from ? from->name : "-") + ">" + to->name);
    });

    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    Scene* s = SceneManager::GetActiveScene();
    EXPECT_EQ(s->name, "First");
    EXPECT_EQ(s->buildIndex, 0);
    ASSERT_EQ(s->rootObjects().size(), 5u);
    GameObject* camera = GameObject::Find("Camera");
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_TRUE(camera && holder);
    EXPECT_TRUE(holder->traceVisibility);
    EXPECT_NEAR(camera->transform()->position().y, 3.f, 1e-5f);
    // Scene paths start at the top level; included templates keep their own references.
    EXPECT_EQ(ProbeOn(holder)->go.get(), camera);
    GameObject* pair = GameObject::Find("PairInScene");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(ProbeOn(holder)->probe.get(), ProbeAt(pair, "Child"));
    EXPECT_EQ(ProbeOn(pair)->go.get(), pair->transform()->Find("Child")->gameObject());
    // An included template reaching above its root finds the scene's top level.
    EXPECT_EQ(ProbeOn(GameObject::Find("Kid"))->go.get(), GameObject::Find("Sibling"));
    EXPECT_TRUE(ProbeOn(holder)->awakeSawGo);

    SceneManager::LoadScene(1);
    w.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Second");
    EXPECT_EQ(GameObject::Find("Camera"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"Untitled>First", "First>Second"}));
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

TEST_F(SceneTest, AMissingSceneFileIsReportedAndTheEngineGoesOn) {
    ContentScenes::Install(w.engine, {"first", "nowhere"});
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    SceneManager::LoadScene(1);
    w.Frames(2);
    EXPECT_TRUE(w.Logged("scene: no scene 'nowhere'"));
    EXPECT_TRUE(w.Logged("scene 1 was built with errors"));
    // The failed scene still replaces the one before it, but stays empty: the five root objects of
    // First are gone.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootObjects().size(), 0u);
}

TEST_F(SceneTest, SceneReferencesCannotLeaveTheScene) {
    std::vector<std::string> stack;
    // The text is parsed as a scene, so A sits directly below the scene. "../A" therefore climbs
    // above the scene and "" names the scene itself, while plain "A" names an object.
    auto t = content::ParseTemplateText(
        R"({"name": "S", "objects": [{"name": "A", "components": [
             {"type": "Probe", "go": {"ref": "../A"}, "tr": {"ref": ""}, "probe": {"ref": "A", "component": "Probe"}}]}]})",
        "s.json", "s", true, Resources::Source(), stack);
    auto errors = t->errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/go");
    EXPECT_NE(errors[0].reason.find("goes above the scene"), std::string::npos);
    EXPECT_EQ(errors[1].pointer, "/objects/0/components/0/tr");
    EXPECT_NE(errors[1].reason.find("names the scene, not an object"), std::string::npos);
    auto roots = InstantiateScene(*t);
    ASSERT_EQ(roots.size(), 1u);
    // The two bad references cost only their own fields: the object is built, and its good
    // reference points to its own Probe.
    EXPECT_EQ(ProbeOn(roots[0])->probe.get(), ProbeOn(roots[0]));
}
