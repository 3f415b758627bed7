#pragma once
// An image drawn only where its mask is not: a dimmed screen with a hole, the hole being the mask's
// shape. Put it under a Mask; the mask's shape cuts it out.
#include <memory>

#include "platform/content/component_decl.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

class Material;

class CutOutImage : public Image {
public:
    JD_COMPONENT(CutOutImage)

    // The material it last produced.
    std::shared_ptr<Material> mat;

    std::shared_ptr<Material> materialForRendering() override;
};

}  // namespace jd
