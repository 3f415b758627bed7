#pragma once
// A button content may bind to show the privacy policy (through AdsManager); no shipped screen uses it yet.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class PrivacyPolicyBtn : public Component {
public:
    JD_COMPONENT(PrivacyPolicyBtn)
    void VisitWebsite();
};

}  // namespace jd
