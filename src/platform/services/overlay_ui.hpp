#pragma once
// Small builders for the outside clients' own screens (ads, the consent form): a canvas over the game
// that survives scene loads, rects, images, texts and buttons. Main thread.
#include <functional>
#include <string>

#include "platform/math/math.hpp"

namespace jd {

class GameObject;
class Image;
class Text;

namespace overlay {

// The canvas every client screen is laid out on.
inline constexpr Vector2 kReference{1080.f, 1920.f};
inline constexpr float kMatch = 0.5f;

GameObject* ScreenRoot(const char* name, int sortingOrder);
GameObject* Child(GameObject* parent, const char* name);
Image* AddImage(GameObject* go, Color c, const char* sprite, bool raycast);
Text* AddText(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, std::string text, int fontSize,
              bool bold = false);
// A rounded button with a label at `anchor`; onClick runs when it is pressed.
GameObject* AddButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Color c, std::string label,
                      std::function<void()> onClick);

}  // namespace overlay
}  // namespace jd
