#pragma once
// A button's way to a rewarded ad set up in content: CallRewardedAd asks for one under PlacementName
// and runs OnRewardComplete when the network grants the reward.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace jd {

class RewardedAdAdapter : public Component {
public:
    JD_COMPONENT(RewardedAdAdapter)

    std::string PlacementName;
    Event<> OnRewardComplete;

    void CallRewardedAd();
};

}  // namespace jd
