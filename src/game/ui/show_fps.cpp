/*
 * Rewrites the label each frame with the inverse of the smoothed frame time; Start finds the label
 * on the same object.
 */
#include "game/ui/show_fps.hpp"

#include <sstream>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

JD_REGISTER_COMPONENT(showFPS) {}

void showFPS::Start() {
    m_text = gameObject()->GetComponent<Text>();
    if (!m_text) Log::Error(Str("showFPS: ", gameObject()->path(), " has no text label; no frame rate is shown"));
}

void showFPS::Update() {
    Text* t = m_text.get();
    // Skips the division while no frame time is known, leaving the old text. A time of 0.0167 s
    // gives 59.8802.
    if (!t || Time::smoothDeltaTime <= 0.f) return;
    std::ostringstream s;  // a float's default form: "FPS: 60", "FPS: 59.8802"
    s << "FPS: " << 1.f / Time::smoothDeltaTime;
    t->text = s.str();
}

}  // namespace jd
