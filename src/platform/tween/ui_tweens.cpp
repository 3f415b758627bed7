/*
 * Each factory checks its widget, then hands the generic To a getter and setter bound to one value
 * of that widget, with the widget itself as target.
 */
#include "platform/tween/ui_tweens.hpp"

#include "platform/core/log.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd::Tweens {

namespace {
// Null and destroyed widgets both fail here. The caller then returns an empty Tween and creates
// nothing.
bool Live(const Object* o, const char* what) {
    if (o && o->alive()) return true;
    Log::Error(Str("tween: a ", what, " tween needs a live target"));
    return false;
}
}  // namespace

// The callbacks use raw pointers: the tween checks the target before every call.
Tween Fill(Image* image, float end, float duration) {
    if (!Live(image, "fill")) return {};
    return To([image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end, duration,
              image);
}

Tween Fade(CanvasGroup* group, float end, float duration) {
    if (!Live(group, "fade")) return {};
    return To([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, end, duration, group);
}

// Writes only color.a, so red, green and blue may change while the fade runs.
Tween Fade(Graphic* graphic, float end, float duration) {
    if (!Live(graphic, "fade")) return {};
    return To([graphic] { return graphic->color.a; }, [graphic](float v) { graphic->color.a = v; }, end, duration,
              graphic);
}

Tween AnchorPos(RectTransform* rect, const Vector2& end, float duration) {
    if (!Live(rect, "anchored position")) return {};
    // To takes floats or Vector3 only, so the position travels with z = 0 and z is dropped on
    // writing.
    return To([rect] { return Vector3(rect->anchoredPosition, 0.f); },
              [rect](const Vector3& v) { rect->anchoredPosition = Vector2(v.x, v.y); }, Vector3(end, 0.f), duration,
              rect);
}

Tween AnchorPosY(RectTransform* rect, float endY, float duration) {
    if (!Live(rect, "anchored position")) return {};
    // Leaves x alone, so another tween can drive it meanwhile.
    return To([rect] { return rect->anchoredPosition.y; }, [rect](float v) { rect->anchoredPosition.y = v; }, endY,
              duration, rect);
}

}  // namespace jd::Tweens
