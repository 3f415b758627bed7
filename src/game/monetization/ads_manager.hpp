#pragma once
#include <string>

#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"

namespace jd {

// The ad layer's scene-surviving front. This holds its life cycle and the privacy link; the networks,
// pacing and placements are added on top of it.
class AdsManager : public Component {
public:
    JD_COMPONENT(AdsManager)

    static inline Ref<AdsManager> Instance;

    std::string PrivacyPolicy;  // build setting: the privacy-policy address

    void Awake() override;
    void Start() override;
    void VisitPrivacyPolicy();
};

}  // namespace jd
