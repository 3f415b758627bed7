#pragma once
// A dining table the blob crashes through: the cloth drops over the mess and the set is gone 2 s later.
#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

struct Collision;

class TableBehaivour : public Component {
public:
    JD_COMPONENT(TableBehaivour)

    // Scene data: the cloth's collider (off until the crash) and the object holding the whole set.
    Ref<Collider> cloth;
    Ref<GameObject> diningParent;

    void OnCollisionEnter(const Collision& collision) override;

private:
    bool crashed_ = false;
};

}  // namespace jd
