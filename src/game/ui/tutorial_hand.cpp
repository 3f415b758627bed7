/*
 * Moves the tutorial hand in screen space. MoveToFull and MoveToMin share Sweep, which starts a
 * looping tween from the knob to one end of the slider; Stop kills it and hides the hand and the
 * focus. ScreenPos and SetScreenPos serve as the tween's getter and setter.
 */
#include "game/ui/tutorial_hand.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

Vector3 TutorialHand::ScreenPos(const RectTransform* r) {
    if (!r) return Vector3(0.f);
    Vector2 c = r->GetWorldRect().center();
    return Vector3(c.x, c.y, 0.f);
}

void TutorialHand::SetScreenPos(RectTransform* r, const Vector3& p) {
    if (!r) return;
    const Vector2 k = r->GetScreenMap().scale;
    const Vector3 now = ScreenPos(r);
    // The gap is measured on screen but anchoredPosition is in UI units, hence the division: at
    // scale 2, a gap of 100 moves it by 50. An axis with zero scale is left alone.
    if (k.x != 0.f) r->anchoredPosition.x += (p.x - now.x) / k.x;
    if (k.y != 0.f) r->anchoredPosition.y += (p.y - now.y) / k.y;
}

void TutorialHand::MoveToFull() { Sweep(MaxPos, "max"); }

void TutorialHand::MoveToMin() { Sweep(MinPos, "min"); }

void TutorialHand::Sweep(const Ref<RectTransform>& to, const char* end) {
    gameObject()->SetActive(true);
    if (GameObject* f = Focus.get()) f->SetActive(true);
    TraceEvent("tutorial").Field("hand", "shown").Field("toward", end);
    RectTransform* hand = Hand.get();
    if (!hand || !to || !SliderBtn) {
        Log::Error("TutorialHand: 'Hand', 'SliderBtn' or the slider's end is not set; the hand stands still");
        return;
    }
    // A tween left from an earlier sweep would go on moving the same hand, so it ends before the
    // new one starts.
    tween.Kill();
    Ref<RectTransform> h(hand), knob = SliderBtn;
    tween = Tween::To([h] { return ScreenPos(h.get()); }, [h](const Vector3& p) { SetScreenPos(h.get(), p); },
                      ScreenPos(to.get()), kSweepSeconds, hand)
                .SetEase(Ease::InSine)
                .SetLoops(-1)
                .ChangeStartValue(ScreenPos(knob.get()));
    // Each sweep starts where the knob is now, so the hand follows the player's drag.
    Tween self = tween;
    // The callback holds its own copy of the tween handle and needs no pointer to this component.
    tween.OnStepComplete([self, knob]() mutable {
        if (knob) self.ChangeStartValue(ScreenPos(knob.get()));
    });
}

void TutorialHand::Stop() {
    tween.Kill();
    if (GameObject* f = Focus.get()) f->SetActive(false);
    gameObject()->SetActive(false);
    TraceEvent("tutorial").Field("hand", "hidden");
}

void TutorialHand::StopTween() { tween.Kill(); }

}  // namespace jd
