#include "game/ui/fixed_touch_field.hpp"

#include "platform/ui/input.hpp"

namespace jd {

namespace {
void ShowHelp(const Ref<GameObject>& help, bool on) {
    if (GameObject* h = help.get()) h->SetActive(on);
}
}  // namespace

void FixedTouchField::Start() { Input::multiTouchEnabled = false; }

void FixedTouchField::OnEnable() {
    // Each enable starts unclaimed with the hint showing.
    finger_ = kNoFinger;
    ShowHelp(Help, true);
}

// A press cut short by hiding the field never gets its release.
void FixedTouchField::OnDisable() { finger_ = kNoFinger; }

void FixedTouchField::OnPointerDown(const PointerEventData& e) {
    if (pressed()) return;
    finger_ = e.pointerId;
    ShowHelp(Help, false);
}

void FixedTouchField::OnPointerUp(const PointerEventData& e) {
    // Lifting a second finger must not free the field while the first still holds it.
    if (!pressed() || e.pointerId != finger_) return;
    finger_ = kNoFinger;
    ShowHelp(Help, true);
}

}  // namespace jd
