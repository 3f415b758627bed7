#pragma once
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class PrivacyPolicyBtn : public Component {
public:
    JD_COMPONENT(PrivacyPolicyBtn)
    void VisitWebsite();
};

}  // namespace jd
