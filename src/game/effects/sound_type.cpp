/*
 * Gives each sound a fixed text name, which the sound trace events carry.
 */
#include "game/effects/sound_type.hpp"

namespace jd {

std::string_view SoundTypeName(SoundType type) {
    // There is no default case, so a compiler that checks enum switches can report a new sound
    // left without a name. A number outside the list, such as 99, matches no case and reaches the
    // return below.
    switch (type) {
        case SoundType::BG: return "BG";
        case SoundType::ButtonClick: return "ButtonClick";
        case SoundType::Win: return "Win";
        case SoundType::Fail: return "Fail";
        case SoundType::Cut: return "Cut";
        case SoundType::Yell: return "Yell";
        case SoundType::Hit: return "Hit";
        case SoundType::ChestOpen: return "ChestOpen";
        case SoundType::LiquidPick: return "LiquidPick";
        case SoundType::ItemCollision: return "ItemCollision";
        case SoundType::Laugh: return "Laugh";
        case SoundType::Ahhggg: return "Ahhggg";
        case SoundType::Ouch: return "Ouch";
        case SoundType::ItemCollision2: return "ItemCollision2";
        case SoundType::FootStep: return "FootStep";
        case SoundType::Fall: return "Fall";
    }
    return "Unknown";
}

}  // namespace jd
