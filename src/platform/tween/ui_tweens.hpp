#pragma once
// Tweens of UI values, built on the generic To with the widget as the target: a destroyed widget
// stops its tween. Separate library (jd_tween_ui) so the tweens themselves do not need the UI.
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class Image;
class Graphic;
class CanvasGroup;
class RectTransform;

namespace Tweens {
Tween Fill(Image* image, float end, float duration);          // fill amount (kept in 0..1 by the image)
Tween Fade(CanvasGroup* group, float end, float duration);    // the group's alpha
Tween Fade(Graphic* graphic, float end, float duration);      // the alpha of the graphic's colour
Tween AnchorPos(RectTransform* rect, const Vector2& end, float duration);
Tween AnchorPosY(RectTransform* rect, float endY, float duration);
}  // namespace Tweens

}  // namespace jd
