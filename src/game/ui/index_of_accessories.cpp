/*
 * Registers the component and exposes its id as a content field.
 */
#include "game/ui/index_of_accessories.hpp"
#include "platform/content/registry.hpp"

namespace jd {

JD_REGISTER_COMPONENT(IndexOfAccessories) { t.Field("id", &IndexOfAccessories::id); }

}  // namespace jd
