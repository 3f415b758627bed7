#pragma once
// The one bridge from the outside clients' threads to game state: any thread posts, the main thread
// runs everything posted once per frame, after all per-frame updates.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace jd {

class ThreadDispatcher : public Component {
public:
    JD_COMPONENT(ThreadDispatcher)

    static void Initialize();
    static void Enqueue(std::function<void()> action);
    static bool isInitialized() { return isInitialized_; }

    void OnEnable() override;
    void OnDisable() override;
    // Runs every posted action; public for tests that drive it without a frame.
    void Drain();

private:
    friend struct GameStatics;  // game_statics.cpp puts the private statics back too
    static inline std::deque<std::function<void()>> adEventsQueue;
    // Main-thread actions may post while the drain holds the lock; they join the same drain.
    static inline std::recursive_mutex queueLock_;
    static inline std::atomic<bool> adEventsQueueEmpty{true};
    static inline bool isInitialized_ = false;
    EventToken drainToken_ = 0;
};

}  // namespace jd
