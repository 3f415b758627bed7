#pragma once
// Level objects that can tell what is wrong with the values content gave them (a threshold outside
// 0..1, a wall without bricks, a fan with nowhere to land). `jellydash validate` builds each hazard and
// level template and asks every such component.
#include <string>
#include <vector>

namespace jd {

class GameObject;

class ContentCheck {
public:
    virtual ~ContentCheck() = default;
    // Appends one line per problem; nothing when the values make sense.
    virtual void CheckContent(std::vector<std::string>& problems) const = 0;
};

// Every problem of every ContentCheck under `root`, each prefixed with its object's path and type.
std::vector<std::string> CheckLevelObjects(GameObject* root);

namespace content_check {
// Shared wording: "`field` is X, expected 0 to 1" and "`field` is not set".
void Slider(std::vector<std::string>& out, const char* field, float v);
void Missing(std::vector<std::string>& out, const char* field, bool set);
}  // namespace content_check

}  // namespace jd
