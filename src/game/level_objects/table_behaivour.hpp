#pragma once
// A dining table the blob crashes through: the cloth drops over the mess and the set is gone 2 s later.
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

struct Collision;

class TableBehaivour : public Component, public ContentCheck {
public:
    JD_COMPONENT(TableBehaivour)

    // Scene data: the cloth's collider (off until the crash) and the object holding the whole set.
    Ref<Collider> cloth;
    Ref<GameObject> diningParent;

    void OnCollisionEnter(const Collision& collision) override;
    void CheckContent(std::vector<std::string>& problems) const override;

private:
    bool crashed_ = false;
};

}  // namespace jd
