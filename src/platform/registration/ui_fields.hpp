#pragma once
// The image fields content sets, shared by Image and the image types derived from it.
#include "platform/content/registry.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

template <class I>
void ImageFields(content::TypeBuilder<I>& t) {
    t.Field("color", &I::color);
    t.Field("raycastTarget", &I::raycastTarget);
    t.Field("underSafeArea", &I::underSafeArea);
    t.Field("sprite", &I::sprite);
    t.Field("imageType", &I::type);  // "type" names the component in content
    t.Field("fillMethod", &I::fillMethod);
    t.Field("fillOrigin", &I::fillOrigin);
    t.Field("fillClockwise", &I::fillClockwise);
    t.Field("preserveAspect", &I::preserveAspect);
    t.Property("fillAmount", &I::SetFillAmount);
}

}  // namespace jd
