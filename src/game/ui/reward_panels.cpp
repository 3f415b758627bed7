/*
 * Static helpers without state of their own; Close picks between the panel's close animation and
 * hiding it directly.
 */
#include "game/ui/reward_panels.hpp"

#include <vector>

#include "game/effects/sound_manager.hpp"
#include "game/ui/animation_handler.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"

namespace jd {

void RewardPanels::Click() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::ButtonClick, 1.f);
}

void RewardPanels::Trace(std::string_view panel, std::string_view what) {
    TraceEvent("panel").Field("panel", std::string(panel)).Field("action", std::string(what));
}

void RewardPanels::Close(GameObject* panel) {
    if (!panel || !panel->activeInHierarchy()) {
        // A panel under a hidden parent can still have its own active flag set; clearing it keeps
        // the panel from reappearing with the parent.
        if (panel) panel->SetActive(false);
        return;
    }
    std::vector<AnimationHandler*> handlers;
    panel->GetComponentsInChildren<AnimationHandler>(handlers);
    for (AnimationHandler* h : handlers)
        if (h->type == AnimationHandler::AnimationType::Close && !h->PlayOnAwake && !h->callBack.empty()) {
            h->CloseOnly();
            return;
        }
    panel->SetActive(false);
}

}  // namespace jd
