/*
 * Ties each body part value to its name, once in the registered enum and once in a table indexed
 * by the value.
 */
#include "game/player/body_part_type.hpp"

#include "platform/content/registry.hpp"

namespace jd {

// Names and numbers must agree with the enum, including the lower-case l of leftUpperArm.
JD_REGISTER_ENUM(BodyPartType, {{"Head", 0},
                                {"LeftLowerArm", 1},
                                {"leftUpperArm", 2},
                                {"RightLowerArm", 3},
                                {"RightUpperArm", 4},
                                {"LeftLowerLeg", 5},
                                {"LeftUpperLeg", 6},
                                {"RightLowerLeg", 7},
                                {"RightUpperLeg", 8},
                                {"UpperTorso", 9}});

std::string_view BodyPartTypeName(BodyPartType t) {
    static constexpr std::string_view kNames[kBodyPartTypeCount] = {
        "Head",         "LeftLowerArm",  "leftUpperArm",  "RightLowerArm", "RightUpperArm",
        "LeftLowerLeg", "LeftUpperLeg",  "RightLowerLeg", "RightUpperLeg", "UpperTorso"};
    // The index is checked at both ends before the table is read: 5 gives "LeftLowerLeg", while -1
    // or 10 gives "?".
    int i = int(t);
    return i >= 0 && i < kBodyPartTypeCount ? kNames[i] : std::string_view("?");
}

}  // namespace jd
