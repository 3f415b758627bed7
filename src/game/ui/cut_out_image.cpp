#include "game/ui/cut_out_image.hpp"

#include "platform/render/material.hpp"
#include "platform/ui/mask.hpp"

namespace jd {

std::shared_ptr<Material> CutOutImage::materialForRendering() {
    // A copy: the masked material is shared with the mask's other children, which stay inside.
    mat = Image::materialForRendering()->Clone();
    mat->SetInt(stencil::kComp, stencil::NotEqual);
    return mat;
}

}  // namespace jd
