#include "game/monetization/startup/event_system_enabler.hpp"

namespace jd {

void EventSystemEnabler::OnEnable() {
    EventSystem* mine = m_EventSystem.get();
    if (!mine) return;
    // The input module is part of our event system component; one switch covers both.
    bool noneCurrent = !EventSystem::current || EventSystem::current == mine;
    mine->SetEnabled(noneCurrent);
}

}  // namespace jd
