#pragma once
// Controls: buttons, sliders and toggles. They take pointer events like any handler and keep the state the
// backend draws (pressed, disabled).
#include "platform/core/event.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_events.hpp"

namespace jd {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string_view TypeName() const override { return "Selectable"; }

    enum class SelectionState { Normal, Pressed, Disabled };

    bool interactable = true;
    // The graphic tinted by the state; defaults to the graphic on the same object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Its own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    bool isPointerDown() const { return pointerDown_; }
    SelectionState currentState() const;
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool pointerDown_ = false;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Button"; }

    Event<> onClick;

    // What a click does: onClick when active and interactable. False when it was refused.
    bool Press();
    void OnPointerClick(const PointerEventData& e) override;
};

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    std::string_view TypeName() const override { return "Slider"; }

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // The filled part and the handle; the slider moves their anchors (or the fill image's fillAmount when
    // it is a filled image). Drags map along the handle's parent rect (else the fill's parent, else this).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    // Set in the scene. Changing them directly clamps the value on its next read, without a notification.
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;

    // Always within the range (and whole when asked).
    float value() const { return ClampValue(value_); }
    // Clamped to the range (and rounded for whole numbers); onValueChanged only when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Places the fill and handle for the current value. Setting the value does it; call it after changing
    // the direction or the range directly.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    bool MayDrag() const { return IsActive() && IsInteractable(); }
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    RectTransform* DragArea() const;
    void UpdateDrag(Vector2 screenPos);

    float value_ = 0.f;
    Vector2 offset_{0.f};  // where the handle was grabbed, so it does not jump under the finger
};

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Toggle"; }

    // Shown while on (the check mark).
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return on_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    void Start() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool on_ = false;
};

}  // namespace jd
