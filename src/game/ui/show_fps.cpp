#include "game/ui/show_fps.hpp"

#include <cmath>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

void showFPS::Start() {
    m_text = gameObject()->GetComponent<Text>();
    if (!m_text) Log::Error(Str("showFPS: ", gameObject()->path(), " has no text label; no frame rate is shown"));
}

void showFPS::Update() {
    Text* t = m_text.get();
    if (!t || Time::smoothDeltaTime <= 0.f) return;
    // A whole number: "FPS: 60", not "FPS: 60.8291", which changes every frame and reads as noise.
    t->text = "FPS: " + std::to_string(int(std::lround(1.f / Time::smoothDeltaTime)));
}

}  // namespace jd
