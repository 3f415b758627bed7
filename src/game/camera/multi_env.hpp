#pragma once
// Sky and fog of the level: one sky material and one fog colour per SkyColors value, applied from the
// current catalogue row at every reset.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class MultiEnv : public Component {
public:
    JD_COMPONENT(MultiEnv)

    // Scene data, indexed by SkyColors.
    std::vector<AssetName> skys;
    std::vector<Color> FogColors;
    int currentIndex = 0;

    void ResetValues();
    void Set(int index);
};

}  // namespace jd
