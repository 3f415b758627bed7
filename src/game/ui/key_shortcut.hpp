#pragma once
// A key that does what a control does: while its object is active, pressing the key raises onKey
// (Escape closes the open panel with its animation, for instance).
#include <string>

#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace jd {

class KeyShortcut : public Component {
public:
    JD_COMPONENT(KeyShortcut)

    std::string key = "Escape";
    Event<> onKey;

    void Awake() override;
    void Update() override;

private:
    bool known_ = false;
};

}  // namespace jd
