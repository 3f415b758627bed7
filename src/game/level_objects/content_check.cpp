/*
 * Gathers content problems from the components under a root by asking each one that implements
 * ContentCheck, and labels every line with the object's path and type. The helpers at the end
 * append only when a value is wrong, so a good value adds no line.
 */
#include "game/level_objects/content_check.hpp"

#include <sstream>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

std::vector<std::string> CheckLevelObjects(GameObject* root) {
    std::vector<std::string> out;
    if (!root) return out;
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all) {
        // ContentCheck is a base beside Component, not derived from it, so the cast crosses over
        // at run time and gives null for components without checks.
        auto* check = dynamic_cast<const ContentCheck*>(c);
        if (!check) continue;
        std::vector<std::string> mine;
        check->CheckContent(mine);
        for (auto& p : mine) out.push_back(c->gameObject()->path() + " (" + std::string(c->TypeName()) + "): " + p);
    }
    return out;
}

namespace content_check {
void Slider(std::vector<std::string>& out, const char* field, float v) {
    // Asking for the good range also reports NaN, which fails both comparisons.
    if (v >= 0.f && v <= 1.f) return;
    std::ostringstream s;
    s << field << " is " << v << ", expected a slider value from 0 to 1";
    out.push_back(s.str());
}
void Missing(std::vector<std::string>& out, const char* field, bool set) {
    if (!set) out.push_back(std::string(field) + " is not set");
}
}  // namespace content_check

}  // namespace jd
