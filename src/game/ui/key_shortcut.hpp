#pragma once
// A key that does what a control does: while its object is active, pressing the key raises onKey
// (Escape closes the open panel with its animation, for instance). A press in the frame the object
// became active is left alone: it is the press that opened it.
#include <cstdint>
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace jd {

class KeyShortcut : public Component {
public:
    JD_COMPONENT(KeyShortcut)

    std::string key = "Escape";
    Event<> onKey;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool known_ = false;
    int64_t enabledFrame_ = -1;
};

}  // namespace jd
