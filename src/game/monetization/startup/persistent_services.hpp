#pragma once
// Builds the scene-surviving services (sound, particles, ads with both networks, consent, popups, ad
// timer, tuning, rating) from one template, once per run. Both scenes carry it, so the game scene
// started directly (--scene 1) has its services too, and reloading it adds none.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class PersistentServices : public Component {
public:
    JD_COMPONENT(PersistentServices)

    std::string resourcePath = "game/services";

    // The live services root, or none before the first build (or after a test tore it down).
    static inline Ref<GameObject> Root;

    void Awake() override;
};

}  // namespace jd
