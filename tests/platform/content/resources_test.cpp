#include <gtest/gtest.h>

#include "fixtures/content_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"

using namespace jd;
using namespace jd::test;

namespace {
// Asks for a template in its Update of frame 3 and notes when each stage of the load is seen.
struct Loader : Component {
    std::string path = "house";
    std::shared_ptr<ResourceRequest> req;
    int64_t completedAt = -1, resumedAt = -1;
    bool doneAtUpdateOfNextFrame = true;
    GameObject* built = nullptr;
    void Update() override {
        if (Time::frameCount == 3) {
            req = Resources::LoadAsync(path);
            EXPECT_FALSE(req->isDone());
            req->OnCompleted([this] { completedAt = Time::frameCount; });
            StartRoutine(Wait());
        }
        if (Time::frameCount == 4) doneAtUpdateOfNextFrame = req->isDone();
    }
    Routine Wait() {
        // A named awaiter: GCC 12 destroys an aggregate awaiter temporary (`co_await Await{req}`) twice,
        // which drops a reference to the request too many. The core's Await needs a constructor for that.
        Await loaded{req};
        co_await loaded;
        resumedAt = Time::frameCount;
        built = Instantiate(req->asset(), transform());
    }
};
}  // namespace

using ResourcesTest = ContentWorld;

TEST_F(ResourcesTest, LoadIsCachedAndAcceptsAnExtension) {
    auto a = Resources::Load("door");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rootName(), "Door");
    EXPECT_EQ(a->path(), "door");
    EXPECT_EQ(Resources::Load("door.json"), a);
    EXPECT_EQ(Resources::Load("/door"), a);
    EXPECT_TRUE(Resources::Exists("door"));
    EXPECT_FALSE(Resources::Exists("nope"));
}

TEST_F(ResourcesTest, AMissingPathGivesNoAssetAndOneErrorWithThePath) {
    EXPECT_EQ(Resources::Load("levels/nope"), nullptr);
    EXPECT_EQ(Resources::Load("levels/nope"), nullptr);
    auto r1 = Resources::LoadAsync("levels/nope");
    w.Frames(2);
    EXPECT_TRUE(r1->isDone());
    EXPECT_EQ(r1->asset(), nullptr);
    EXPECT_EQ(Count("no template 'levels/nope'"), 1);
    EXPECT_TRUE(w.Logged("levels/nope.json"));
}

TEST(ResourcesAsyncTest, LoadAsyncCompletesInTheNextFrameWhetherParsedOrCached) {
    Content::SetRoot(kAssets);
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "parsed on the worker");
        TestWorld w;  // frame numbers start at 0 for each round
        if (cached)
            ASSERT_TRUE(Resources::Load("house"));
        else
            Resources::ClearCache();
        auto* loader = w.Make("Loader")->AddComponent<Loader>();
        w.Frames(6);
        EXPECT_EQ(loader->completedAt, 4);  // requested in frame 3: main-thread queue of frame 4
        EXPECT_FALSE(loader->doneAtUpdateOfNextFrame);
        EXPECT_EQ(loader->resumedAt, 5);  // routines resume in the frame after completion
        ASSERT_NE(loader->built, nullptr);
        EXPECT_EQ(loader->built->name, "House");
        EXPECT_EQ(loader->built->transform()->parent(), loader->transform());
        EXPECT_EQ(ContentWorld::ProbeOn(loader->built)->awakeCount, 1);
        EXPECT_TRUE(w.logs.empty()) << w.logs.front();
    }
}

TEST_F(ResourcesTest, RequestsMadeTogetherCompleteTogetherAndShareTheParsedTemplate) {
    Resources::ClearCache();
    auto a = Resources::LoadAsync("pair");
    auto b = Resources::LoadAsync("pair");
    auto c = Resources::LoadAsync("door");
    EXPECT_FALSE(a->isDone() || b->isDone() || c->isDone());
    w.Frames(1);
    EXPECT_TRUE(a->isDone() && b->isDone() && c->isDone());
    ASSERT_TRUE(a->asset());
    EXPECT_EQ(a->asset(), b->asset());
    EXPECT_EQ(a->asset(), Resources::Load("pair"));
    EXPECT_EQ(c->asset()->rootName(), "Door");
}
