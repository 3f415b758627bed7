#pragma once
// The game clock. Written by the engine once per frame (and per fixed step), read by everyone.
#include <cstdint>

namespace jd {

struct Time {
    static inline float deltaTime = 0.f;           // scaled; the fixed step inside FixedUpdate
    static inline float unscaledDeltaTime = 0.f;
    static inline float smoothDeltaTime = 0.f;
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline double time = 0.0;                // scaled seconds since launch: the game clock
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline double fixedTime = 0.0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.f;
        timeScale = 1.f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.f / 3.f;
        time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

// Target frame rate and quality are requests to the backend; headless runs record them only.
struct Application {
    static inline int targetFrameRate = -1;
    static inline bool isEditor = false;
    static inline bool isPlaying = true;
    static inline bool runInBackground = true;
    static inline int qualityLevel = 2;
    static void Quit();
    static inline bool quitRequested = false;
};

}  // namespace jd
