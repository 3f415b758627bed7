// A component that only content names: no code refers to it, so only a whole-archive link keeps it.
#include "platform/content/registry.hpp"

namespace jd::test {
namespace {
class Stray : public Component {
    JD_COMPONENT(Stray)
    int hits = 0;
    void Hit() { ++hits; }
};
}  // namespace

JD_REGISTER_COMPONENT(Stray) {
    t.Field("hits", &Stray::hits);
    t.Method("Hit", &Stray::Hit);
}
}  // namespace jd::test
