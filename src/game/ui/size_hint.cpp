/*
 * Shows a grow or shrink cue while the runner rests with a holdNeed set and the size slider can be
 * used. Update works out the need each frame, calls Show only when it changes, and moves the
 * visible cue from the rest position that Start recorded.
 */
#include "game/ui/size_hint.hpp"

#include <cmath>

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

namespace {
RectTransform* CueRect(const Ref<GameObject>& o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

const char* Word(SizeNeed n) { return n == SizeNeed::Grow ? "grow" : n == SizeNeed::Shrink ? "shrink" : "none"; }
}  // namespace

void SizeHint::Start() {
    if (RectTransform* r = CueRect(Grow)) growRest_ = r->anchoredPosition;
    if (RectTransform* r = CueRect(Shrink)) shrinkRest_ = r->anchoredPosition;
    // Called outright because shown_ already starts as None, so Update's change test would leave
    // the cues as the scene set them.
    Show(SizeNeed::None);
}

void SizeHint::Update() {
    GameManager* gm = GameManager::Instance.get();
    const PlayerMovement* runner = gm ? gm->playerMovement.get() : nullptr;
    const ScaleController* scale = gm ? gm->scaleController.get() : nullptr;
    const Slider* slider = scale ? scale->_ScaleSlider.get() : nullptr;
    // A non-null slider implies a non-null scale, so CanScale can be read here.
    const bool usable = slider && slider->IsActive() && slider->IsInteractable() && scale->CanScale;
    const SizeNeed need = runner && usable && runner->Resting() ? runner->holdNeed : SizeNeed::None;
    if (need != shown_) Show(need);
    if (need == SizeNeed::None) return;
    // Toward the end that answers: up to grow, down to shrink.
    const float bob = bobHeight * std::fabs(std::sin(float(Time::time) * bobsPerSecond * math::kPi));
    if (RectTransform* r = CueRect(need == SizeNeed::Grow ? Grow : Shrink))
        r->anchoredPosition = (need == SizeNeed::Grow ? growRest_ : shrinkRest_) +
                              Vector2(0.f, need == SizeNeed::Grow ? bob : -bob);
}

void SizeHint::Show(SizeNeed need) {
    shown_ = need;
    if (GameObject* g = Grow.get()) g->SetActive(need == SizeNeed::Grow);
    if (GameObject* s = Shrink.get()) s->SetActive(need == SizeNeed::Shrink);
    TraceEvent("hint").Field("shows", Word(need));
}

}  // namespace jd
