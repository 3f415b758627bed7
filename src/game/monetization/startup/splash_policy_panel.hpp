#pragma once
// On the privacy-policy panel: its accept and policy buttons, wired by SplashManager.
#include <functional>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

class SplashPolicyPanel : public Component {
public:
    JD_COMPONENT(SplashPolicyPanel)

    Ref<Button> m_AcceptBtn;
    Ref<Button> m_PolicyBtn;

    // A second call replaces the first one's actions instead of adding to them.
    void SetListeners(std::function<void()> onAccept, std::function<void()> onPolicy);
    void OnDestroy() override;

private:
    void Drop();
    EventToken acceptToken_ = 0;
    EventToken policyToken_ = 0;
};

}  // namespace jd
