#pragma once
// Tags an accessory preview with its item number in the character shop.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class IndexOfAccessories : public Component {
public:
    JD_COMPONENT(IndexOfAccessories)
    int id = 0;
};

}  // namespace jd
