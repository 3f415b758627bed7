#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/player/animation_type.hpp"
#include "game/player/body_hit_detection.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "fixtures/game_scene.hpp"

using namespace jd;
using test::GameScene;
using BP = BodyPartType;

namespace {
const BP kAll[] = {BP::Head,         BP::LeftLowerArm, BP::leftUpperArm,  BP::RightLowerArm, BP::RightUpperArm,
                   BP::LeftLowerLeg, BP::LeftUpperLeg, BP::RightLowerLeg, BP::RightUpperLeg, BP::UpperTorso};

std::set<BP> CutParts(const GameScene& g) {
    std::set<BP> out;
    for (BP t : kAll)
        if (BodyParts* p = g.Part(t); p && p->IsSliced) out.insert(t);
    return out;
}

// What the player sees of a limb: its visual root's size.
float LimbScale(const GameScene& g, BP t) { return g.Part(t)->_parent->localScale().x; }

void Cut(GameScene& g, BP t) {
    g.slicer()->SliceObject(t);
    g.Seconds(0.15);  // past the sound table's cool-down, so every cut is heard
}
}  // namespace

// The player's jelly body carries the ten parts on its limbs, each with a relay for the same part; the
// upper limbs hang from the torso and take their lower limbs with them.
TEST(BodyPartsContent, TenPartsOnTheLimbsWithTheirParentsAndRelatedParts) {
    GameScene g(1);
    ASSERT_NE(g.slicer(), nullptr);
    ASSERT_EQ(g.slicer()->_bodyParts.size(), 10u);
    ASSERT_EQ(g.slicer()->InstanciatedParts.size(), 10u) << "one pooled piece per part";
    struct Case {
        BP part;
        const char* object;
        BP parent;  // Head: none
        std::vector<BP> related;
    } cases[] = {
        {BP::UpperTorso, "UpperTorso", BP::Head, {BP::Head, BP::leftUpperArm, BP::RightUpperArm}},
        {BP::Head, "Head", BP::UpperTorso, {}},
        {BP::leftUpperArm, "leftUpperArm", BP::UpperTorso, {BP::LeftLowerArm}},
        {BP::LeftLowerArm, "LeftLowerArm", BP::leftUpperArm, {}},
        {BP::RightUpperArm, "RightUpperArm", BP::UpperTorso, {BP::RightLowerArm}},
        {BP::RightLowerArm, "RightLowerArm", BP::RightUpperArm, {}},
        {BP::LeftUpperLeg, "LeftUpperLeg", BP::Head, {BP::LeftLowerLeg}},
        {BP::LeftLowerLeg, "LeftLowerLeg", BP::LeftUpperLeg, {}},
        {BP::RightUpperLeg, "RightUpperLeg", BP::Head, {BP::RightLowerLeg}},
        {BP::RightLowerLeg, "RightLowerLeg", BP::RightUpperLeg, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BodyPartTypeName(c.part));
        BodyParts* p = g.Part(c.part);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->gameObject()->name, c.object);
        EXPECT_EQ(p->BodyPartObj.get(), p->gameObject());
        ASSERT_TRUE(p->_parent);
        EXPECT_TRUE(p->_parent->IsChildOf(p->transform()));
        if (c.parent == BP::Head)
            EXPECT_EQ(p->parentPart(), nullptr);
        else
            EXPECT_EQ(p->parentPart(), g.Part(c.parent));
        std::vector<BP> related;
        for (auto& r : p->relatedBodyParts()) related.push_back(r->PartType);
        EXPECT_EQ(related, c.related);
        auto* relay = p->GetComponent<BodyHitDetection>();
        ASSERT_NE(relay, nullptr);
        EXPECT_EQ(relay->responsibleBodyPartType(), c.part);
    }
    for (auto& l : g.Problems()) ADD_FAILURE() << l;
}

// A cut through a relay hides the limb and what hangs from it, throws a piece for each, and is heard.
TEST(BodyPartsCut, ARelayCutHidesTheLimbAndItsRelatedPartsAndThrowsAPieceEach) {
    struct Case {
        BP part;
        std::set<BP> cut;
    } cases[] = {
        {BP::LeftUpperLeg, {BP::LeftUpperLeg, BP::LeftLowerLeg}},
        {BP::RightLowerArm, {BP::RightLowerArm}},
        {BP::UpperTorso, {BP::UpperTorso, BP::Head, BP::leftUpperArm, BP::LeftLowerArm, BP::RightUpperArm,
                          BP::RightLowerArm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BodyPartTypeName(c.part));
        GameScene g(1);
        g.StartRun();
        g.Seconds(0.5);
        g.Part(c.part)->GetComponent<BodyHitDetection>()->SlicePart();
        g.Frames(1);
        EXPECT_EQ(CutParts(g), c.cut);
        for (BP t : kAll) EXPECT_FLOAT_EQ(LimbScale(g, t), c.cut.count(t) ? 0.f : 1.f) << BodyPartTypeName(t);
        EXPECT_EQ(g.ActiveDummies(), int(c.cut.size()));
        EXPECT_EQ(g.CountWith("sound", "\"Cut\""), 1);
        EXPECT_EQ(g.CountWith("sound", "\"Ouch\""), 1);
        EXPECT_EQ(g.CountWith("cut", BodyPartTypeName(c.part)), 1);
        EXPECT_FALSE(g.slicer()->isPlayerDead);
        EXPECT_FALSE(g.runner()->TempStop) << "a cut does not stop the run";
    }
}

// Cutting a part that is already cut does nothing the player could notice; cutting a part whose related
// part is already cut throws a piece for that one again.
TEST(BodyPartsCut, RepeatCutsAreSilentButAnUpperCutRethrowsItsLowerPiece) {
    GameScene g(1);
    g.StartRun();
    Cut(g, BP::LeftLowerLeg);
    g.Seconds(3.2);  // the first piece has hopped off and gone back to the pool
    ASSERT_EQ(g.ActiveDummies(), 0);
    int cuts = g.CountWith("sound", "\"Cut\"");
    Cut(g, BP::LeftLowerLeg);
    EXPECT_EQ(g.ActiveDummies(), 0);
    EXPECT_EQ(g.CountWith("sound", "\"Cut\""), cuts);
    Cut(g, BP::LeftUpperLeg);
    EXPECT_EQ(g.ActiveDummies(), 2) << "upper leg and, again, the lower leg";
}

// A piece appears where the limb was, hops back along the track onto the ground within a second, rests
// two seconds and goes back to the pool; the pool never grows, so a burst of cuts beyond it throws
// nothing more, and a piece's size stays within 0.1 .. 10 whatever the blob's size.
TEST(BodyPartsCut, PiecesHopBackRestAndReturnToAPoolThatNeverGrows) {
    GameScene g(1);
    g.Frames(2);
    BodyParts* leg = g.Part(BP::RightLowerLeg);
    Vector3 at = leg->transform()->position();
    g.slicer()->SliceObject(BP::RightLowerLeg);
    GameObject* piece = nullptr;
    for (auto& d : g.slicer()->InstanciatedParts)
        if (d->activeInHierarchy()) piece = d.get();
    ASSERT_NE(piece, nullptr);
    EXPECT_LT(glm::distance(piece->transform()->position(), at), 1e-3f);
    EXPECT_EQ(piece->transform()->parent(), nullptr) << "thrown to the scene root";
    g.Seconds(1.05);
    Vector3 landed = piece->transform()->position();
    EXPECT_NEAR(landed.y, BlobSliceController::kDummyFloorY, 1e-3f);
    EXPECT_GE(at.z - landed.z, BlobSliceController::kHopMin - 1e-3f);
    EXPECT_LE(at.z - landed.z, BlobSliceController::kHopMax + 1e-3f);
    EXPECT_NEAR(landed.x, at.x, 1e-3f);
    g.Seconds(1.9);
    EXPECT_TRUE(piece->activeSelf()) << "rests for two seconds";
    g.Seconds(0.2);
    EXPECT_FALSE(piece->activeSelf());

    // Ten pieces in the pool: the torso cut throws six, a leg two, and the death those left, two; with the
    // body given back (as a revive does, here without the revive's shield, which would spare the next
    // cut) the next cut within three seconds finds the pool empty, and still cuts.
    g.slicer()->RejoinObject(BP::RightLowerLeg);
    g.slicer()->SliceObject(BP::UpperTorso);
    EXPECT_EQ(g.ActiveDummies(), 6);
    g.slicer()->SliceObject(BP::LeftUpperLeg);  // death: eight parts besides the head
    EXPECT_TRUE(g.slicer()->isPlayerDead);
    EXPECT_EQ(g.ActiveDummies(), 10);
    g.slicer()->OnRevive();
    g.Frames(1);
    g.slicer()->SliceObject(BP::RightUpperLeg);
    EXPECT_TRUE(g.Part(BP::RightUpperLeg)->IsSliced);
    EXPECT_EQ(g.ActiveDummies(), 10);
    EXPECT_EQ(g.slicer()->InstanciatedParts.size(), 10u);
    for (auto& d : g.slicer()->InstanciatedParts) {
        float s = d->transform()->localScale().x;
        EXPECT_GE(s, 0.1f);
        EXPECT_LE(s, 10.f);
    }
}

TEST(BodyPartsCut, APiecesSizeFollowsTheBlobWithinItsBounds) {
    struct Case {
        float size;
        float expect;
    } cases[] = {{0.f, 0.1f}, {0.35f, 0.15f * 0.35f * 2.f}, {1.f, 0.3f}};
    for (const Case& c : cases) {
        GameScene g(1);
        g.Frames(1);
        g.gm()->scaleController->PlayerScale = c.size;
        g.slicer()->SpawnDummy(g.runner()->transform(), Vector3(0.15f));
        float s = 0.f;
        for (auto& d : g.slicer()->InstanciatedParts)
            if (d->activeInHierarchy()) s = d->transform()->localScale().x;
        EXPECT_NEAR(s, std::max(c.expect, 0.1f), 1e-5f) << "size " << c.size;
    }
}

// Seven cut parts other than the head kill the blob: every part goes, the grave shows, the level fails
// once with the reason, and the runner stops. Six do not, head or no head.
TEST(BodyPartsDeath, SevenPartsBesidesTheHeadKillOnceAndSixDoNot) {
    struct Case {
        const char* name;
        std::vector<BP> cuts;
        bool dead;
    } cases[] = {
        {"six limbs and the head", {BP::Head, BP::LeftUpperLeg, BP::RightUpperLeg, BP::leftUpperArm}, false},
        {"six limbs", {BP::LeftLowerLeg, BP::RightLowerLeg, BP::leftUpperArm, BP::RightUpperArm}, false},
        {"two legs and the torso", {BP::LeftUpperLeg, BP::RightUpperLeg, BP::UpperTorso}, true},
        {"limb by limb", {BP::LeftLowerArm, BP::RightLowerArm, BP::leftUpperArm, BP::RightUpperArm, BP::LeftLowerLeg,
                          BP::RightLowerLeg, BP::LeftUpperLeg}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene g(1);
        g.StartRun();
        g.Seconds(0.5);
        for (BP t : c.cuts) Cut(g, t);
        EXPECT_EQ(g.slicer()->isPlayerDead, c.dead);
        EXPECT_EQ(g.Count("death"), c.dead ? 1 : 0);
        EXPECT_EQ(g.CountWith("analytics", "_Fail"), c.dead ? 1 : 0);
        GameObject* grave = g.slicer()->grave();
        ASSERT_NE(grave, nullptr);
        EXPECT_EQ(grave->activeInHierarchy(), c.dead);
        if (!c.dead) continue;
        EXPECT_EQ(CutParts(g).size(), 10u) << "death cuts what was left";
        EXPECT_EQ(g.CountWith("death", "All BodyParts Have Removed"), 1);
        EXPECT_EQ(g.CountWith("sound", "\"Ahhggg\""), 1);
        EXPECT_TRUE(g.runner()->TempStop);
        // A second death (an enemy, another blade) changes nothing.
        g.slicer()->ForceCut_n_Dead("Your height is smaller than enemy");
        g.Frames(1);
        EXPECT_EQ(g.Count("death"), 1);
        EXPECT_EQ(g.CountWith("analytics", "_Fail"), 1);
    }
}

// While the shield is up nothing is cut and the blob cannot die; once it is down the same cut hurts.
TEST(BodyPartsShield, TheShieldBlocksCutsAndDeathButNotRejoins) {
    GameScene g(1);
    g.StartRun();
    g.Seconds(0.3);
    Cut(g, BP::LeftLowerArm);
    g.reward()->SetShieldShown(true);
    ASSERT_TRUE(g.reward()->isShieldActive());
    Cut(g, BP::RightUpperLeg);
    g.slicer()->ForceCut_n_Dead("Your height is smaller than enemy");
    g.Frames(1);
    EXPECT_EQ(CutParts(g), std::set<BP>{BP::LeftLowerArm});
    EXPECT_FALSE(g.slicer()->isPlayerDead);
    EXPECT_EQ(g.Count("death"), 0);
    g.slicer()->RejoinObject(BP::LeftLowerArm);
    EXPECT_TRUE(CutParts(g).empty()) << "the shield does not block re-joining";
    g.reward()->SetShieldShown(false);
    Cut(g, BP::RightUpperLeg);
    EXPECT_EQ(CutParts(g), (std::set<BP>{BP::RightUpperLeg, BP::RightLowerLeg}));
}

// Re-joining goes from the torso outwards: a lower limb whose upper limb is cut waits for a second
// pickup; a pickup picks the torso first; with nothing cut a pickup does nothing and is not heard.
TEST(BodyPartsRejoin, PartsGrowBackParentFirstAndThePickupPrefersTheTorso) {
    GameScene g(1);
    g.StartRun();
    g.Seconds(0.3);
    EXPECT_EQ(g.slicer()->GetSlicedPartToRejoin(), BP::Head);
    g.slicer()->RejoinObject(g.slicer()->GetSlicedPartToRejoin());
    g.Frames(1);
    EXPECT_EQ(g.CountWith("sound", "LiquidPick"), 0);

    Cut(g, BP::LeftUpperLeg);
    g.slicer()->RejoinObject(BP::LeftLowerLeg);
    EXPECT_EQ(CutParts(g), std::set<BP>{BP::LeftLowerLeg}) << "only the upper leg came back";
    g.Seconds(0.5);
    EXPECT_GT(LimbScale(g, BP::LeftUpperLeg), 0.3f);
    EXPECT_LT(LimbScale(g, BP::LeftUpperLeg), 1.f) << "it grows back over a second";
    g.Seconds(0.6);
    EXPECT_FLOAT_EQ(LimbScale(g, BP::LeftUpperLeg), 1.f);
    g.slicer()->RejoinObject(BP::LeftLowerLeg);
    EXPECT_TRUE(CutParts(g).empty());

    Cut(g, BP::RightLowerArm);
    Cut(g, BP::UpperTorso);
    EXPECT_EQ(g.slicer()->GetSlicedPartToRejoin(), BP::UpperTorso);
    g.slicer()->RejoinObject(g.slicer()->GetSlicedPartToRejoin());
    EXPECT_FALSE(g.Part(BP::UpperTorso)->IsSliced);
    EXPECT_EQ(g.slicer()->GetSlicedPartToRejoin(), BP::Head) << "then the first cut part in order";
    EXPECT_EQ(g.CountWith("rejoin", "\"UpperTorso\""), 1);
}

// Everything grows back at once on revive: parents and children, the grave goes, the run goes on jogging.
TEST(BodyPartsRejoin, AReviveRestoresTheWholeBodyAndRunsOn) {
    GameScene g(1);
    g.StartRun();
    g.Seconds(0.5);
    Cut(g, BP::LeftUpperLeg);
    Cut(g, BP::RightUpperLeg);
    Cut(g, BP::UpperTorso);
    ASSERT_TRUE(g.slicer()->isPlayerDead);
    g.gm()->Revive();
    g.Seconds(1.2);
    EXPECT_TRUE(CutParts(g).empty());
    for (BP t : kAll) EXPECT_FLOAT_EQ(LimbScale(g, t), 1.f) << BodyPartTypeName(t);
    EXPECT_FALSE(g.slicer()->isPlayerDead);
    EXPECT_FALSE(g.slicer()->grave()->activeInHierarchy());
    EXPECT_EQ(g.anim()->lastState(), AnimationType::Jogging);
    float z = g.runner()->transform()->position().z;
    g.Seconds(1.0);
    EXPECT_GT(g.runner()->transform()->position().z - z, 4.f) << "runs on";
    // The revive's shield spares it for its 5 s; after that it can die again: the death is not latched
    // for the rest of the attempt.
    Cut(g, BP::LeftUpperLeg);
    EXPECT_TRUE(CutParts(g).empty()) << "shielded";
    g.Seconds(3.0);
    Cut(g, BP::LeftUpperLeg);
    Cut(g, BP::RightUpperLeg);
    Cut(g, BP::UpperTorso);
    EXPECT_EQ(g.Count("death"), 2);
}

// With both lower legs gone the blob crawls on its stumps and smears a trail in its colour; a lower leg
// back stops both. The legs' state reaches the animation controller after every cut and re-join.
TEST(BodyPartsCrawl, BothLowerLegsCutCrawlWithATrailAndOneBackStopsIt) {
    GameScene g(1);
    g.StartRun();
    g.Seconds(0.5);
    TrailRenderer* trail = g.slicer()->trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->enabled());
    Cut(g, BP::LeftLowerLeg);
    EXPECT_FALSE(trail->enabled());
    EXPECT_TRUE(g.anim()->isLeftLowerLegBroken);
    EXPECT_FALSE(g.anim()->isRightLowerLegBroken);
    Cut(g, BP::RightLowerLeg);
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(g.anim()->isRightLowerLegBroken);
    g.Seconds(0.5);
    EXPECT_GT(trail->positionCount(), 5u) << "the smear is drawn behind the running blob";
    EXPECT_EQ(trail->startColor, g.slicer()->currentPlayerMaterial->color);
    EXPECT_EQ(g.anim()->anim->currentState(), "Crawl");
    g.slicer()->RejoinObject(BP::RightLowerLeg);
    g.Frames(1);
    EXPECT_FALSE(trail->enabled());
    EXPECT_FALSE(g.anim()->isRightLowerLegBroken);
    EXPECT_EQ(g.anim()->anim->currentState(), "Jogging");
}

// The row's colour dresses the blob, the pickups' shared material and the trail; the eyes stay white.
TEST(BodyPartsColour, TheRowsColourDressesTheBlob) {
    struct Case {
        int level;
        const char* material;
    } cases[] = {{1, "JellyGreen"}, {2, "JellyBlue"}, {3, "JellyYellow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        GameScene g(c.level);
        auto mat = Materials::Find(c.material);
        ASSERT_TRUE(mat);
        EXPECT_EQ(g.slicer()->currentPlayerMaterial, mat);
        auto* torso = g.At("Player/Blob/Body/UpperTorso/_parent/Shape")->GetComponent<MeshRenderer>();
        EXPECT_EQ(torso->sharedMaterial(), mat);
        auto* eye = g.At("Player/Blob/Body/UpperTorso/Head/_parent/EyeL/White")->GetComponent<MeshRenderer>();
        EXPECT_NE(eye->sharedMaterial(), mat);
        EXPECT_EQ(Materials::Find("BlobWater")->color, mat->color);
        EXPECT_EQ(g.slicer()->trail()->endColor, mat->color);
        // A cut limb falls in the same colour.
        g.slicer()->SliceObject(BP::RightUpperArm);
        int thrown = 0;
        for (auto& piece : g.slicer()->InstanciatedParts) {
            if (!piece->activeInHierarchy()) continue;
            std::vector<MeshRenderer*> rs;
            piece->GetComponentsInChildren(rs);
            ASSERT_FALSE(rs.empty());
            for (MeshRenderer* r : rs) EXPECT_EQ(r->sharedMaterial(), mat) << r->gameObject()->name;
            ++thrown;
        }
        EXPECT_GE(thrown, 1);
    }
}
