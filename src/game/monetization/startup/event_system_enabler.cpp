#include "game/monetization/startup/event_system_enabler.hpp"
#include "platform/content/registry.hpp"

namespace jd {

JD_REGISTER_COMPONENT(EventSystemEnabler) { t.Field("m_EventSystem", &EventSystemEnabler::m_EventSystem); }

void EventSystemEnabler::OnEnable() {
    EventSystem* mine = m_EventSystem.get();
    if (!mine) return;
    // The input module is part of our event system component; one switch covers both.
    bool noneCurrent = !EventSystem::current || EventSystem::current == mine;
    mine->SetEnabled(noneCurrent);
}

}  // namespace jd
