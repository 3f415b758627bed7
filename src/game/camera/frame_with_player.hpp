#pragma once
// Sits on a fixed virtual camera that shows the blob with something (the treasure chest while its offer is
// up): keeping the direction it was authored with, the camera stands where the blob and the targets fit
// inside the largest band of the screen that the named UI leaves free (the HUD's top bar, the offer's
// window), and never so far away that the blob fills less than `playerShare` of the screen's height; when
// both rules cannot hold, the blob wins and the targets may reach past the band.
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Transform;

class FrameWithPlayer : public Component {
public:
    JD_COMPONENT(FrameWithPlayer)

    std::vector<Ref<Transform>> targets;  // framed with the blob: everything drawn under them
    std::vector<std::string> clearOf;     // paths of UI objects the shot keeps clear of, when shown
    float playerShare = 0.12f;
    float margin = 0.03f;  // of the screen, inside the band

    void Update() override;

    // The free band last used, as fractions of the screen height (y up from the bottom).
    Vector2 band() const { return band_; }

private:
    Vector2 band_{0.f, 1.f};
};

}  // namespace jd
