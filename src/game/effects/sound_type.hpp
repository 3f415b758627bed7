#pragma once
// The game's sound identifiers, as the sound tables in content store them.
#include <cstdint>
#include <string_view>

namespace jd {

// Every sound of the game. Values are stored in the sound table of the scenes: never renumber.
enum class SoundType : int32_t {
    BG = 0,
    ButtonClick = 1,
    Win = 2,
    Fail = 3,
    Cut = 4,
    Yell = 5,
    Hit = 6,
    ChestOpen = 7,
    LiquidPick = 8,
    ItemCollision = 9,
    Laugh = 10,
    Ahhggg = 11,
    Ouch = 12,
    ItemCollision2 = 13,
    FootStep = 14,
    Fall = 15,
};

// The value's name ("BG", "ButtonClick", ...); "Unknown" for a value outside the list.
std::string_view SoundTypeName(SoundType type);

}  // namespace jd
