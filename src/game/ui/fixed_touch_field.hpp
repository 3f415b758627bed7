#pragma once
// The touch surface of the running screen: one finger only, and a hint while no finger is down.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/pointer_events.hpp"

namespace jd {

class FixedTouchField : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    JD_COMPONENT(FixedTouchField)

    Ref<GameObject> Help;  // may be empty

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    bool pressed() const { return finger_ != kNoFinger; }

private:
    static constexpr int kNoFinger = -1000;
    // The finger that holds the field; another finger's press or release changes nothing.
    int finger_ = kNoFinger;
};

}  // namespace jd
