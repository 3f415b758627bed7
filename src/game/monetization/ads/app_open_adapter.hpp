#pragma once
// The first-screen guard: once the player touches the first screen after more than a second, the
// app-open ad that would show itself when it loads is called off. Works once per run.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class AppOpenAdapter : public Component {
public:
    JD_COMPONENT(AppOpenAdapter)

    static inline bool flag = true;  // true until the guard has fired this run
    float timer = 0.f;

    void Start() override;
    void Update() override;
};

}  // namespace jd
