/*
 * Runs the shield countdown on the HUD. StartTimer shows the bar, fills it and starts one linear
 * tween that drains the fill, while the same tween's update callback lowers shieldTime and
 * rewrites the label. When the tween completes, the bar is hidden and the caller's callback runs.
 */
#include "game/ui/shield_timer.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/tween/ui_tweens.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

std::string ShieldTimer::Format(float seconds) {
    char buf[32];
    // The clamp keeps a small negative remainder from printing a minus sign.
    std::snprintf(buf, sizeof buf, "%.2f", double(std::max(seconds, 0.f)));
    return buf;
}

void ShieldTimer::Start() {
    if (Text* t = TimerText.get()) t->text = Format(shieldTime);
}

void ShieldTimer::ShowBar(bool on) {
    if (GameObject* b = Bar.get()) b->SetActive(on);
    if (Text* t = TimerText.get()) t->gameObject()->SetActive(on);
}

void ShieldTimer::StartTimer(std::function<void()> onComplete, float s) {
    shieldTime = s;
    ShowBar(true);
    TraceEvent("shield_timer").Field("shown", true).Field("seconds", s);
    Image* img = fillImg.get();
    if (img) img->SetFillAmount(1.f);
    if (Text* t = TimerText.get()) t->text = Format(shieldTime);
    Ref<ShieldTimer> self(this);
    // Without an image the getter reads 0 and the setter does nothing; the tween is still built,
    // because the label and the end callback hang on it.
    Ref<Image> fill(img);
    // A second shield while one counts starts its own drain; each tween runs its own end.
    tween_ = Tween::To([fill] { return fill ? fill->fillAmount() : 0.f; },
                       [fill](float v) {
                           if (Image* f = fill.get()) f->SetFillAmount(v);
                       },
                       0.f, s, this)
                 .SetEase(Ease::Linear)
                 .OnUpdate([self] {
                     ShieldTimer* me = self.get();
                     if (!me || me->shieldTime <= 0.f) return;
                     // With 0.01 left and a 0.016 frame this gives 0, not -0.006, and the test
                     // above then skips later updates.
                     me->shieldTime = std::max(0.f, me->shieldTime - Time::deltaTime);
                     if (Text* t = me->TimerText.get()) t->text = Format(me->shieldTime);
                 })
                 .OnComplete([self, onComplete = std::move(onComplete)] {
                     if (ShieldTimer* me = self.get()) {
                         me->ShowBar(false);
                         TraceEvent("shield_timer").Field("shown", false);
                     }
                     // Outside the check on `me`, so the shield's end does not depend on this
                     // component still existing.
                     if (onComplete) onComplete();
                 });
}

}  // namespace jd
