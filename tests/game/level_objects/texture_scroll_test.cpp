// Scenery that moves on its own: the speed pad's arrows scroll through AnimateTextureOffset.
#include <gtest/gtest.h>

#include "game/camera/animate_texture_offset.hpp"
#include "fixtures/levels_world.hpp"
#include "platform/render/renderer.hpp"

using namespace jd;

namespace {
std::shared_ptr<Material> ArrowsOf(GameObject* pad) {
    Transform* strip = pad ? pad->transform()->Find("Strip") : nullptr;
    auto* r = strip ? strip->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}
}  // namespace

// The arrows run forward at the pad's speed; two pads on one level share the material and scroll it
// together, not twice as fast.
TEST(AnimateTextureOffsetTest, SpeedPadArrowsScrollAtTheirSpeed) {
    test::LevelsWorld w;
    GameObject* a = w.Spawn("track/speed_pad", Vector3(0, 0, 20));
    GameObject* b = w.Spawn("track/speed_pad", Vector3(0, 0, 60));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto mat = ArrowsOf(a);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat, ArrowsOf(b));
    auto* scroll = a->transform()->Find("Strip")->GetComponent<AnimateTextureOffset>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->texturePropertyID, Shader::PropertyToID("_MainTex"));
    const Vector2 start = mat->mainTextureOffset;
    w.Seconds(2.0);
    const Vector2 moved = mat->mainTextureOffset - start;
    EXPECT_NEAR(moved.x, 0.f, 1e-6f);
    EXPECT_NEAR(moved.y, 2.f * scroll->Speed, 0.05f);
    EXPECT_LT(moved.y, 0.f) << "negative speed: the chevrons move away from the runner";
    EXPECT_FALSE(w.Logged("AnimateTextureOffset"));
}

TEST(AnimateTextureOffsetTest, AMissingMaterialIsReportedOnceAndNothingMoves) {
    test::LevelsWorld w;
    GameObject* go = w.Make("Loose");
    auto* scroll = go->AddComponent<AnimateTextureOffset>();
    w.Frames(30);
    int reports = 0;
    for (auto& l : w.logs) reports += l.find("AnimateTextureOffset:") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(w.Logged("AnimateTextureOffset: no material on this object at Loose; the texture stays still"));
    EXPECT_EQ(scroll->_offsetY, 0.f);
}
