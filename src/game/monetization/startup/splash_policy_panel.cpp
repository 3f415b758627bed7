/*
 * Connects the panel's two buttons to actions supplied by its owner and keeps the subscription
 * tokens, so that a new SetListeners call or the panel's destruction can remove them. If one
 * button is missing, that is logged and the other is still connected.
 */
#include "game/monetization/startup/splash_policy_panel.hpp"

#include "platform/core/log.hpp"

namespace jd {

void SplashPolicyPanel::SetListeners(std::function<void()> onAccept, std::function<void()> onPolicy) {
    Drop();
    if (Button* b = m_AcceptBtn.get())
        acceptToken_ = b->onClick.Subscribe(std::move(onAccept));
    else
        Log::Error("SplashPolicyPanel: no m_AcceptBtn; the policy cannot be accepted here");
    if (Button* b = m_PolicyBtn.get())
        policyToken_ = b->onClick.Subscribe(std::move(onPolicy));
    else
        Log::Error("SplashPolicyPanel: no m_PolicyBtn; the policy page cannot be opened here");
}

void SplashPolicyPanel::Drop() {
    if (Button* b = m_AcceptBtn.get(); b && acceptToken_) b->onClick.Unsubscribe(acceptToken_);
    if (Button* b = m_PolicyBtn.get(); b && policyToken_) b->onClick.Unsubscribe(policyToken_);
    // Zero means no subscription, so a repeated Drop does not unsubscribe twice.
    acceptToken_ = policyToken_ = 0;
}

void SplashPolicyPanel::OnDestroy() { Drop(); }

}  // namespace jd
