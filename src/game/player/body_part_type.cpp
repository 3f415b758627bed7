/*
 * Turns a body part's number into its name, for traces.
 */
#include "game/player/body_part_type.hpp"

namespace jd {

std::string_view BodyPartTypeName(BodyPartType t) {
    // The number is the index, so the order must follow the enum.
    static constexpr std::string_view kNames[kBodyPartTypeCount] = {
        "Head",         "LeftLowerArm",  "leftUpperArm",  "RightLowerArm", "RightUpperArm",
        "LeftLowerLeg", "LeftUpperLeg",  "RightLowerLeg", "RightUpperLeg", "UpperTorso"};
    int i = int(t);
    return i >= 0 && i < kBodyPartTypeCount ? kNames[i] : std::string_view("?");
}

}  // namespace jd
