/*
 * Plays AnimationHandler presets on one UI element and checks the pose at the start, the pose at
 * the end and the finish event. Element wires up the targets while the object is off and counts
 * callBack calls in `finished`. A test then sets extra fields, enables the object, lets frames
 * pass and reads scale, alpha, fill or position back. Fields must be set before SetActive(true),
 * because enabling starts the presets that play by themselves; Close also needs CloseOnly().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures/game_world.hpp"
#include "game/ui/animation_handler.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;
using Preset = AnimationHandler::AnimationType;

namespace {
// One UI element under a canvas, built inactive so its handler wakes with the fields a scene would set.
struct Element : test::GameWorld {
    explicit Element(Preset type, float time, bool loop = false) {
        GameObject* canvasGo = Make("Canvas");
        canvasGo->AddComponent<Canvas>();
        go = Make("Panel", canvasGo->transform());
        go->SetActive(false);
        rect = go->AddComponent<RectTransform>();
        image = go->AddComponent<Image>();
        group = go->AddComponent<CanvasGroup>();
        h = go->AddComponent<AnimationHandler>();
        h->type = type;
        h->time = time;
        h->Loop = loop;
        h->canvasGroup = group;
        // Both image fields get the same Image, so a case can read the result from `image`
        // whichever field its preset draws through.
        h->_img = image;
        h->rect = rect;
        h->image = image;
        // The lambda holds `this`, so an Element has to stay where it was built; the tests keep
        // each one as a local.
        h->callBack += [this] { ++finished; };
    }
    float Scale() const { return go->transform()->localScale().x; }

    GameObject* go;
    RectTransform* rect;
    Image* image;
    CanvasGroup* group;
    AnimationHandler* h;
    int finished = 0;
};
}  // namespace

// Each preset played as a scene plays it: its pose right after it starts, its end state, and its
// finish event, once.
TEST(AnimationHandlerTest, EachPresetReachesItsEndStateAndFiresItsFinishOnce) {
    struct Case {
        const char* name;
        Preset type;
        float time;
        std::function<void(Element&)> before;  // state the scene had; then the element is enabled
        std::function<void(Element&)> play;    // the scene event that plays it (none: PlayOnAwake)
        std::function<void(Element&)> atStart;
        // Seconds from start to end pose, kept apart from `time` because the two can differ: Fill
        // has a time of 3 but ends after 0.5, and fadenOut with 0.3 ends after 2 * 0.3 + 0.5 =
        // 1.1.
        double endsAfter;
        std::function<void(Element&)> atEnd;
        int finishes;
    };
    const Case cases[] = {
        {"Enter pops from zero to one", Preset::Enter, 0.4f, nullptr, nullptr,
         [](Element& e) { EXPECT_LT(e.Scale(), 0.1f); }, 0.4,
         [](Element& e) { EXPECT_FLOAT_EQ(e.Scale(), 1.f); }, 1},
        {"Fade raises the group's alpha to val", Preset::Fade, 0.4f, [](Element& e) { e.h->val = 0.7f; }, nullptr,
         [](Element& e) { EXPECT_LT(e.group->alpha, 0.1f); }, 0.4,
         [](Element& e) { EXPECT_FLOAT_EQ(e.group->alpha, 0.7f); }, 1},
        {"Close shrinks to zero when asked", Preset::Close, 0.3f, nullptr, [](Element& e) { e.h->CloseOnly(); },
         [](Element& e) { EXPECT_GT(e.Scale(), 0.9f); }, 0.3, [](Element& e) { EXPECT_FLOAT_EQ(e.Scale(), 0.f); }, 1},
        {"Arrow rises four units above its world y", Preset::UpgradingArrow, 0.5f,
         [](Element& e) {
             // World y 10 and anchored y 200 differ so that the result shows which one the rise
             // starts from: 10 + 4 gives 14, where the anchored value would give 204.
             e.go->transform()->SetPosition(Vector3(0, 10, 0));
             e.rect->anchoredPosition = {30, 200};
         },
         nullptr, [](Element& e) { EXPECT_NEAR(e.rect->anchoredPosition.y, 10.f, 0.2f); }, 0.5,
         [](Element& e) {
             EXPECT_FLOAT_EQ(e.rect->anchoredPosition.y, 14.f);
             EXPECT_FLOAT_EQ(e.rect->anchoredPosition.x, 30.f);  // only y moves
         },
         1},
        {"Fill takes half a second whatever the time", Preset::Fill, 3.f,
         [](Element& e) { e.image->SetFillAmount(0.2f); }, nullptr,
         [](Element& e) { EXPECT_LT(e.image->fillAmount(), 0.4f); }, 0.5,
         [](Element& e) { EXPECT_FLOAT_EQ(e.image->fillAmount(), 1.f); }, 1},
        {"fadenOut shows the image then hides the element", Preset::fadenOut, 0.3f,
         [](Element& e) { e.image->color.a = 0.f; }, nullptr, [](Element& e) { EXPECT_TRUE(e.go->activeSelf()); },
         2 * 0.3 + 0.5, [](Element& e) {
             EXPECT_FALSE(e.go->activeSelf());
             EXPECT_FLOAT_EQ(e.image->color.a, 0.f);
         },
         0},  // it ends by hiding, not by the event
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e(c.type, c.time);
        if (c.before) c.before(e);
        e.go->SetActive(true);
        if (c.play) c.play(e);
        // One frame has already moved the tween, so the start checks use loose bounds such as
        // below 0.1 instead of exact values.
        e.Frames(1);
        c.atStart(e);
        // Stops just short of the end. At 60 frames a second a 0.4 s preset has 24 frames: 1 + 22
        // have run here, and the three below carry it past the last one.
        e.Seconds(c.endsAfter - 2.0 / 60);
        EXPECT_EQ(e.finished, 0) << "finished early";
        // fadenOut fires no event, so a zero count cannot show that it ended too soon; the element
        // still being on can.
        if (c.type == Preset::fadenOut) {
            EXPECT_TRUE(e.go->activeSelf()) << "hidden early";
        }
        e.Frames(3);
        c.atEnd(e);
        EXPECT_EQ(e.finished, c.finishes);
        e.Seconds(2.0);
        EXPECT_EQ(e.finished, c.finishes) << "fired again";
        EXPECT_FALSE(e.Logged("error")) << (e.logs.empty() ? "" : e.logs.back());
    }
}

TEST(AnimationHandlerTest, LoopingPresetsNeverFinishAndPatrolAlwaysLoops) {
    for (Preset p : {Preset::Enter, Preset::Fade, Preset::Close, Preset::UpgradingArrow, Preset::Patrol}) {
        SCOPED_TRACE(int(p));
        // Patrol is built with Loop off, so its repeating has to come from the preset itself.
        Element e(p, 0.25f, /*loop=*/p != Preset::Patrol);
        e.go->SetActive(true);
        if (p == Preset::Close) e.h->CloseOnly();
        float startX = e.go->transform()->position().x;
        // 1.1 s ends 0.1 s into the fifth repeat of 0.25 s, well away from either end of the
        // movement, so a restarted tween can be told from one that holds its end pose.
        e.Seconds(0.25 * 4 + 0.1);  // four repeats and a bit
        EXPECT_EQ(e.finished, 0);
        if (p == Preset::Enter) {
            EXPECT_LT(e.Scale(), 0.9f);  // restarted from zero
        }
        if (p == Preset::Patrol) {
            float x = e.go->transform()->position().x - startX;
            EXPECT_GT(x, 0.1f);
            EXPECT_LT(x, 1.5f);  // back near the start: it repeats rather than holding at +2
        }
    }
}

TEST(AnimationHandlerTest, ReenabledElementPopsInAgainFromZero) {
    Element e(Preset::Enter, 0.4f);
    e.go->SetActive(true);
    e.Seconds(0.2);
    e.go->SetActive(false);
    // Read with no frame in between: switching the element off must itself reset the scale, here
    // from halfway through the pop.
    EXPECT_FLOAT_EQ(e.Scale(), 0.f);  // the start pose again
    e.Seconds(0.4);                   // the old pop must not go on behind its back
    EXPECT_FLOAT_EQ(e.Scale(), 0.f);
    EXPECT_EQ(e.finished, 0);
    e.go->SetActive(true);
    e.Frames(1);
    EXPECT_LT(e.Scale(), 0.1f);
    e.Seconds(0.45);
    EXPECT_FLOAT_EQ(e.Scale(), 1.f);
    // A count of one covers both pops: the interrupted one never reports a finish.
    EXPECT_EQ(e.finished, 1);
}

TEST(AnimationHandlerTest, CloseDoesNotPlayOnEnableAndEasesByTheCurve) {
    Element e(Preset::Close, 0.4f);
    // A curve that holds at 0 until the last key: the scale stays put for most of the tween.
    e.h->curve = {{0.f, 0.f, 0.f, 0.f}, {0.9f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    e.go->SetActive(true);
    e.Seconds(1.0);
    EXPECT_FLOAT_EQ(e.Scale(), 1.f);
    EXPECT_EQ(e.finished, 0);
    e.h->CloseOnly();
    // 0.3 s is 75% of the tween, before the curve's key at 0.9 (0.36 s), so the scale is still
    // near 1; a linear shrink would be at 0.25. The next 0.15 s passes the end at 0.4 s.
    e.Seconds(0.3);
    EXPECT_GT(e.Scale(), 0.95f);
    e.Seconds(0.15);
    EXPECT_FLOAT_EQ(e.Scale(), 0.f);
    EXPECT_EQ(e.finished, 1);
}

TEST(AnimationHandlerTest, MissingTargetsAreNamedAndNothingFinishes) {
    for (Preset p : {Preset::Fade, Preset::UpgradingArrow, Preset::Fill, Preset::fadenOut}) {
        SCOPED_TRACE(int(p));
        Element e(p, 0.2f);
        // All targets are cleared for every preset, so one setup serves the four whichever target
        // each needs. It happens before enabling, so the handler meets them empty.
        e.h->canvasGroup = {};
        e.h->rect = {};
        e.h->image = {};
        e.h->_img = {};
        e.go->SetActive(true);
        // Longer than the slowest preset here would take: fadenOut at 0.2 needs 2 * 0.2 + 0.5 =
        // 0.9 s.
        e.Seconds(1.5);
        // The message checks for an empty log first, since back() on an empty vector is undefined
        // and this check can fail with nothing logged.
        EXPECT_TRUE(e.Logged("AnimationHandler: Canvas/Panel")) << (e.logs.empty() ? "" : e.logs.back());
        EXPECT_EQ(e.finished, 0);
        EXPECT_TRUE(e.go->activeSelf());
    }
}
