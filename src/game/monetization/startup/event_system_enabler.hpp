#pragma once
// Start-up helper: one UI event system at a time, whichever popup brings its own.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/event_system.hpp"

namespace jd {

// Keeps exactly one UI input system alive: a popup that brings its own never duplicates the scene's.
class EventSystemEnabler : public Component {
public:
    JD_COMPONENT(EventSystemEnabler)
    Ref<EventSystem> m_EventSystem;
    void OnEnable() override;
};

}  // namespace jd
