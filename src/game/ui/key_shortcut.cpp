/*
 * Checks the key name once on waking, then polls that key every frame and raises the event on a
 * press.
 */
#include "game/ui/key_shortcut.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/input.hpp"

namespace jd {

void KeyShortcut::Awake() {
    // An unknown name is logged once here and keeps Update silent.
    known_ = KeyFromName(key) != KeyCode::None;
    if (!known_) Log::Error(Str("KeyShortcut: ", gameObject()->path(), " names no key '", key, "'; it does nothing"));
}

void KeyShortcut::OnEnable() { enabledFrame_ = Time::frameCount; }

void KeyShortcut::Update() {
    if (known_ && Time::frameCount != enabledFrame_ && Input::GetKeyDown(KeyFromName(key))) onKey.Invoke();
}

}  // namespace jd
