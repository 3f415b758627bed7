#pragma once
// The screen fader that survives scene loads and runs scene changes while the screen is black.
#include <functional>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/ui/image.hpp"

namespace jd {

class Scene;

// Full-screen black overlay that outlives scene loads: fades out before a scene change, in after one.
class SceneFader : public Component {
public:
    JD_COMPONENT(SceneFader)

    static inline Ref<SceneFader> Instance;

    Ref<Image> fadeImage;
    float fadeTime = 1.f;

    void Start() override;
    void OnDestroy() override;

    // Fades to black, then runs callback (as a rule a scene load). Returns at once.
    void FadeBeforeAction(std::function<void()> callback);
    Routine FadeIn(std::function<void()> callback);
    Routine FadeOut(std::function<void()> callback);

private:
    void SetAlpha(float a);
    float Step() const;
    EventToken sceneChanged_ = 0;
};

}  // namespace jd
