// The UI toolkit's components as content sees them.
#include "platform/content/registry.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/registration/ui_fields.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

// Binds the UI toolkit's enums and components to the names content uses for them. Enum text
// becomes the number listed beside it, which has to equal the C++ enumerator. Most settings are
// written straight to members; a slider's value and a toggle's state go through setters, and
// clicks and changes are bound as events. Image takes its keys from the shared ImageFields
// template, so image types derived from it can offer the same set.
JD_REGISTER_ENUM(Canvas::ScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
JD_REGISTER_ENUM(Canvas::ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
JD_REGISTER_ENUM(Image::Type, {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
JD_REGISTER_ENUM(Image::FillMethod,
                 {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
// Numbered row by row from the top left, so a value is row * 3 + column: MiddleRight is 1 * 3 + 2
// = 5.
JD_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                              {"LowerRight", 8}});
JD_REGISTER_ENUM(Slider::Direction, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

JD_REGISTER_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("shrinkToFit", &RectTransform::shrinkToFit);
}

JD_REGISTER_COMPONENT(Canvas) {
    t.Field("uiScaleMode", &Canvas::uiScaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("screenMatchMode", &Canvas::screenMatchMode);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
    t.Field("fitSafeArea", &Canvas::fitSafeArea);
}

JD_REGISTER_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// A key added to ImageFields appears here and in every other registration that calls the template;
// one meant for Image alone belongs in this body.
JD_REGISTER_COMPONENT(Image) { ImageFields(t); }

JD_REGISTER_COMPONENT(Mask) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

JD_REGISTER_COMPONENT(Text) {
    t.Field("color", &Text::color);
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
    t.Field("font", &Text::font);
}

// "interactable" and "targetGraphic" are spelled out again for Slider and Toggle, so a change to
// these common keys has to be made in all three registrations.
JD_REGISTER_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Event("onClick", &Button::onClick);
}

JD_REGISTER_COMPONENT(Slider) {
    t.Field("interactable", &Slider::interactable);
    t.Field("targetGraphic", &Slider::targetGraphic);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    // Uses the setter that does not notify, so a starting value from content is not announced
    // through onValueChanged as if the player had moved the slider.
    t.Property("value", &Slider::SetValueWithoutNotify);
    t.Event("onValueChanged", &Slider::onValueChanged);
}

JD_REGISTER_COMPONENT(Toggle) {
    t.Field("interactable", &Toggle::interactable);
    t.Field("targetGraphic", &Toggle::targetGraphic);
    t.Field("graphic", &Toggle::graphic);
    // Set without notifying, for the same reason as the slider's value.
    t.Property("isOn", &Toggle::SetIsOnWithoutNotify);
    t.Event("onValueChanged", &Toggle::onValueChanged);
}

JD_REGISTER_COMPONENT(EventSystem) { t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }
// An empty body is enough: the component has no settings, but content can still name it.
JD_REGISTER_COMPONENT(StandaloneInputModule) {}

}  // namespace jd
