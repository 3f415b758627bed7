#pragma once
// The HUD's countdown of an active shield: a bar that drains and the seconds left as "0.00". The UI
// manager's StartShiledTimer starts it; its end runs the shield's own end.
#include <functional>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class Image;
class Text;

class ShieldTimer : public Component {
public:
    JD_COMPONENT(ShieldTimer)

    Ref<GameObject> Bar;
    Ref<Image> fillImg;
    float shieldTime = 3.f;  // seconds left
    Ref<Text> TimerText;

    void Start() override;

    void StartTimer(std::function<void()> onComplete, float s);

    // "4.98": always two decimals, never below zero.
    static std::string Format(float seconds);

private:
    void ShowBar(bool on);
    Tween tween_;
};

}  // namespace jd
