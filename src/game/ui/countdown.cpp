/*
 * Runs a timed offer as a chain of tweens. Start resets the completion flag and Init pops the
 * items in, then a fill tween drains the dial and refreshes the seconds as it goes. Natural
 * expiry, an early EndOffer and a missing fill image all end in OnCountdownComplete, which swaps
 * the buttons and shrinks the dial away. The stored tween handle lets OnEnable and OnDisable
 * resume and pause the drain.
 */
#include "game/ui/countdown.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/ui_tweens.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

namespace {
void PopIn(Transform* t, float delay) {
    if (t) Tweens::Scale(t, Vector3(1.f), Countdown::kPopSeconds).SetEase(Ease::OutBack).SetDelay(delay);
}
}  // namespace

void Countdown::Start() {
    IsCountDownComplete = false;
    Init();
}

// Hidden time does not count: the dial waits with the panel.
void Countdown::OnEnable() { fill_.Play(); }
void Countdown::OnDisable() { fill_.Pause(); }

// Killing the drain before completing keeps its own callback from completing the offer a second
// time; once the offer is complete, a call does nothing.
void Countdown::EndOffer() {
    if (IsCountDownComplete) return;
    fill_.Kill();
    OnCountdownComplete();
}

void Countdown::Init() {
    for (auto& item : items)
        if (Transform* t = item.get()) t->SetLocalScale(Vector3(0.f));
    if (Transform* skip = SkipButton.get()) skip->SetLocalScale(Vector3(0.f));
    // Item i waits i * 0.2 s: three items start at 0, 0.2 and 0.4 s, and StopWatch follows at 0.6
    // s.
    for (size_t i = 0; i < items.size(); ++i) PopIn(items[i].get(), float(i) * kPopStagger);
    if (IsCountDownComplete)
        OnCountdownComplete();
    else
        StartCountdown();
}

void Countdown::ShowSeconds() {
    Image* fill = countdownFill.get();
    // The fill amount is the clock: 0.5 of 5 s leaves 2.5 s, shown rounded up as 3, so 0 appears
    // only once nothing is left.
    remainingTime = fill ? fill->fillAmount() * countdownDuration : 0.f;
    countdownValue = std::ceil(remainingTime);
    if (Text* t = countdownText.get()) t->text = std::to_string(int(countdownValue));
}

void Countdown::StartCountdown() {
    PopIn(StopWatch.get(), float(items.size()) * kPopStagger);
    Image* fill = countdownFill.get();
    if (!fill) {
        Log::Error("Countdown: no countdownFill on '" + gameObject()->name + "'; the offer ends at once");
        OnCountdownComplete();
        return;
    }
    ShowSeconds();
    fill_ = Tweens::Fill(fill, 0.f, countdownDuration)
        .SetEase(Ease::Linear)
        .OnUpdate([this] { ShowSeconds(); })
        .OnComplete([this] { OnCountdownComplete(); });
}

void Countdown::OnCountdownComplete() {
    IsCountDownComplete = true;
    if (Transform* skip = SkipButton.get()) {
        skip->gameObject()->SetActive(true);
        Tweens::Scale(skip, Vector3(1.f), kPopSeconds).SetEase(Ease::OutBack);
    }
    if (Transform* revive = ReviveBtn.get()) revive->gameObject()->SetActive(false);
    if (Image* fill = countdownFill.get())
        if (Transform* dial = fill->transform()->parent()) {
            Ref<GameObject> dialObj = dial->gameObject();
            Tweens::Scale(dial, Vector3(0.f), kDialOutSeconds)
                .SetEase(Ease::InBack)
                .ChangeStartValue(Vector3(1.f))
                .OnComplete([dialObj] {
                    if (GameObject* d = dialObj.get()) d->SetActive(false);
                });
        }
    if (Transform* watch = StopWatch.get()) watch->gameObject()->SetActive(false);
    if (GameObject* pic = CharacterImage.get()) pic->SetActive(true);
    // EndOffer on an already hidden panel leaves no skip line in the trace.
    if (gameObject()->activeInHierarchy()) TraceEvent("fail_panel").Field("shows", "skip");
}

}  // namespace jd
