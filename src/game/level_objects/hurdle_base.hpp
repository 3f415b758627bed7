#pragma once
// Base of the obstacles that hold the blob to a size threshold (traps, walls, vehicles, the big enemy):
// the threshold, the wall's collider switch and the obstacle's own collider.
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

class HurdleBase : public Component, public ContentCheck {
public:
    JD_COMPONENT(HurdleBase)

    // Scene data: whether the size threshold applies, and the threshold (a slider value).
    bool UseMinScale = false;
    float MinSliderVal = 0.f;
    bool DisableColliderOnHit = true;
    // The collider on this object; found there when content leaves it empty.
    Ref<Collider> _col;

    void Awake() override { OnValidate(); }
    // Fills _col from this object (the editor's validation hook).
    virtual void OnValidate();
    void CheckContent(std::vector<std::string>& problems) const override;

    // Registers the base fields on a derived type.
    template <class T>
    static void BaseFields(content::TypeBuilder<T>& t) {
        t.Field("UseMinScale", &HurdleBase::UseMinScale);
        t.Field("MinSliderVal", &HurdleBase::MinSliderVal);
        t.Field("DisableColliderOnHit", &HurdleBase::DisableColliderOnHit);
        t.Field("_col", &HurdleBase::_col);
    }
};

}  // namespace jd
