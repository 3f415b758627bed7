#pragma once
// Driving the UI without a window: scripts and tests press, drag and release at screen positions (pixels,
// origin bottom-left), or click controls by object path. Pointer helpers queue input for the next input
// phase, exactly as a finger would; the path helpers act at once and log why when they cannot.
#include <string_view>

#include "platform/math/math.hpp"

namespace jd {
class GameObject;
class Button;
class Slider;
}  // namespace jd

namespace jd::ui {

void PressAt(Vector2 screenPos, int pointerId = 0);
void DragTo(Vector2 screenPos, int pointerId = 0);
void ReleaseAt(Vector2 screenPos, int pointerId = 0);
// Press and release at one place in the same frame.
void TapAt(Vector2 screenPos, int pointerId = 0);

// "Canvas/FailPanel/Revive": the object at that path in the active scene (then the persistent one),
// inactive ones included.
GameObject* FindByPath(std::string_view path);
// The centre of an object's rect on screen (where a finger would tap it); false when it has no rect.
bool ScreenCenterOf(std::string_view path, Vector2& out);

// Clicks the button at `path` as a player could: the object must be active in the hierarchy, its Button
// enabled and interactable, every canvas group above it interactable and blocking raycasts, and nothing
// over its centre (a popup, a panel, the banner) that a finger would hit instead.
// Invokes onClick and returns true; otherwise logs the reason as a warning and returns false.
bool ClickByPath(std::string_view path);
// Sets the slider at `path` (same checks as ClickByPath), raising onValueChanged if the value changes.
bool SetSliderByPath(std::string_view path, float value);

}  // namespace jd::ui
