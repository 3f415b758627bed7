#pragma once
// One sliceable limb of the blob. Cutting shrinks its visual root to nothing and throws a loose jelly
// piece; related parts (the lower leg of an upper leg) go with it. Re-joining needs the parent whole.
#include <vector>

#include "game/player/body_part_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class BodyParts : public Component {
public:
    JD_COMPONENT(BodyParts)

    BodyPartType PartType = BodyPartType::Head;
    Ref<GameObject> BodyPartObj;  // this component's own object, taken in Awake
    bool IsSliced = false;
    Ref<Transform> _parent;  // the limb's visual root: zero scale while cut

    void Awake() override;

    // SliceRelated: also cut the related parts (each throws a piece even when already cut).
    void Slice(bool SliceRelated);
    // compuls: re-join this part even when its parent had to re-join first.
    void Rejoin(bool compuls);

    BodyParts* parentPart() const { return ParentPart.get(); }
    const std::vector<Ref<BodyParts>>& relatedBodyParts() const { return RelatedBodyParts; }
    const Vector3& dummyScale() const { return DummyScale; }

private:
    friend struct BodyPartsFields;
    void SliceRelatedParts();

    Ref<BodyParts> ParentPart;                     // may be empty
    std::vector<Ref<BodyParts>> RelatedBodyParts;  // cut together with this one
    Vector3 DummyScale{0.3f};                      // only x is read
};

}  // namespace jd
