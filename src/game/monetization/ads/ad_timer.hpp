#pragma once
// The short halt and fill animation in front of every interstitial and rewarded ad.
#include <functional>
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace jd {

// The gate in front of a full-screen ad: the runner stops and a fill animation plays first.
// Every copy survives scene loads; only the first one is registered.
class AdTimer : public Component {
public:
    JD_COMPONENT(AdTimer)

    static inline Ref<AdTimer> Instance;
    Ref<GameObject> Panel;  // overlay shown before a rewarded ad
    Ref<Image> FillImg;

    void Awake() override;

    // Nothing when no interstitial may be shown now; otherwise a 0.5 s fill, then the forced show.
    void ShowInterstitial(std::function<void()> OnReward, const std::string& placementName);
    // Nothing when no rewarded ad is ready; otherwise the panel and a 1 s fill, then the show.
    void ShowRewarded(std::function<void()> OnReward, const std::string& placementName);

private:
    void StopRunner();
    void Fill(float duration, std::function<void()> then);
};

}  // namespace jd
