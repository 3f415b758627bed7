/*
 * Fades a black overlay by stepping its alpha once per frame in a routine. One instance is kept
 * across scene loads. FadeBeforeAction darkens the screen and then runs its callback; when that
 * callback changes the active scene, the subscription made in Start begins the fade back in.
 */
#include "game/game/scene_fader.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/trace.hpp"

namespace jd {

void SceneFader::Start() {
    // A second fader removes itself before it subscribes, so its token stays 0 and its OnDestroy
    // leaves the first fader's subscription alone.
    if (Instance) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    sceneChanged_ = Engine::Get().activeSceneChanged.Subscribe([this](Scene*, Scene*) { StartRoutine(FadeIn(nullptr)); });
}

void SceneFader::OnDestroy() {
    // The subscribed lambda holds this, so it must not outlive the component.
    if (sceneChanged_) Engine::Get().activeSceneChanged.Unsubscribe(sceneChanged_);
    sceneChanged_ = 0;
}

void SceneFader::SetAlpha(float a) {
    if (Image* img = fadeImage.get()) img->color = Color(0, 0, 0, a);
}

// A fade time of 0 or less means an instant fade rather than a division by zero.
float SceneFader::Step() const { return fadeTime > 0.f ? Time::deltaTime / fadeTime : 1.f; }

void SceneFader::FadeBeforeAction(std::function<void()> callback) { StartRoutine(FadeOut(std::move(callback))); }

Routine SceneFader::FadeOut(std::function<void()> callback) {
    TraceEvent("fade").Field("direction", "out").Field("phase", "start");
    float t = 0.f;
    do {
        t += Step();
        SetAlpha(t);
        // The wait comes before the loop test, so the callback runs a frame after the last alpha
        // was set. With fadeTime 1 and frames of 0.25 s, alpha goes 0.25, 0.5, 0.75, 1.
        co_await NextFrame{};
    } while (t < 1.f);
    TraceEvent("fade").Field("direction", "out").Field("phase", "end");
    if (callback) callback();
}

Routine SceneFader::FadeIn(std::function<void()> callback) {
    TraceEvent("fade").Field("direction", "in").Field("phase", "start");
    float t = 1.f;
    do {
        t -= Step();
        SetAlpha(t);
        co_await NextFrame{};
    } while (t > 0.f);
    TraceEvent("fade").Field("direction", "in").Field("phase", "end");
    if (callback) callback();
}

}  // namespace jd
