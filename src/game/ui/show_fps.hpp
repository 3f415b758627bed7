#pragma once
// A label that shows the frame rate from the smoothed frame time.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Text;

class showFPS : public Component {
public:
    JD_COMPONENT(showFPS)

    Ref<Text> m_text;

    void Start() override;
    void Update() override;
};

}  // namespace jd
