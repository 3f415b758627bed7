#pragma once
// What the reward panels (shield offer, accessory offer, treasure loot) share: the button click, their
// trace lines, and closing with the panel's own close animation.
#include <string_view>

namespace jd {

class GameObject;

struct RewardPanels {
    static void Click();
    // {"type":"panel","panel":name,"action":what}
    static void Trace(std::string_view panel, std::string_view what);
    // Plays the close preset found under the panel (an AnimationHandler of type Close that does not play
    // on its own); its callback hides the panel. Without one the panel is hidden at once.
    static void Close(GameObject* panel);
};

}  // namespace jd
