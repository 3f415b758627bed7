#pragma once
// The ten sliceable parts of the blob, and the interface through which level content cuts or re-joins
// one of them.
#include <cstdint>
#include <string_view>

namespace jd {

enum class BodyPartType : int32_t {
    Head = 0,
    LeftLowerArm = 1,
    leftUpperArm = 2,
    RightLowerArm = 3,
    RightUpperArm = 4,
    LeftLowerLeg = 5,
    LeftUpperLeg = 6,
    RightLowerLeg = 7,
    RightUpperLeg = 8,
    UpperTorso = 9,
};

inline constexpr int kBodyPartTypeCount = 10;

// The enumerator's own name ("LeftLowerLeg"); "?" for a value outside the table.
std::string_view BodyPartTypeName(BodyPartType t);

// Slot order: SlicePart, RejoinPart.
class IBodyPart {
public:
    virtual ~IBodyPart() = default;
    virtual void SlicePart() = 0;
    virtual void RejoinPart() = 0;
};

}  // namespace jd
