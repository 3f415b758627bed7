#pragma once
// The HUD's level-progress row and the static finish counter that picks race levels.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

// The HUD row of level blocks and ticks; its static counter of finishes picks the race level.
class ProgressionHandler : public Component {
public:
    JD_COMPONENT(ProgressionHandler)

    std::vector<Ref<Image>> progressionBarImages;
    std::vector<Ref<Image>> tick;
    // Finishes in a cycle of five, this run only: 4 at a level load makes it a race level.
    static inline int count = 0;

    void Start() override;
};

// The level number label: a leading zero below 10 (shifted by offset).
class LevelId_Text : public Component {
public:
    JD_COMPONENT(LevelId_Text)
    int offset = 0;
    void OnEnable() override;
    static std::string Format(int visibleLevelId, int offset);
};

}  // namespace jd
