// The bot room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/bot/size_bot.hpp"

namespace jd {

JD_REGISTER_COMPONENT(SizeBot) {
    t.Field("fixedSize", &SizeBot::fixedSize);
    t.Field("restSize", &SizeBot::restSize);
    t.Field("lookAhead", &SizeBot::lookAhead);
    t.Field("startAfter", &SizeBot::startAfter);
    t.Field("treasureLook", &SizeBot::treasureLook);
}

}  // namespace jd
