/*
 * Moves work from other threads onto the main thread. Enqueue appends to a static queue under a
 * lock; a component on an object that survives scene loads runs Drain in the MainThreadQueue phase
 * and empties the queue in posting order. An atomic flag lets a frame with nothing posted return
 * without taking the lock. Posts made before Initialize wait in the queue.
 */
#include "game/monetization/services/thread_dispatcher.hpp"

#include <exception>

#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/services/monetization_logger.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

void ThreadDispatcher::Initialize() {
    if (isInitialized_) return;
    isInitialized_ = true;
    GameObject* go = GameObject::Create("Thread Dispatcher");
    DontDestroyOnLoad(go);
    go->AddComponent<ThreadDispatcher>();
}

void ThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lk(queueLock_);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty.store(false, std::memory_order_release);
}

void ThreadDispatcher::OnEnable() {
    drainToken_ = Engine::Get().AddSystem(Phase::MainThreadQueue, [this] { Drain(); });
}

void ThreadDispatcher::OnDisable() {
    Engine::Get().RemoveSystem(Phase::MainThreadQueue, drainToken_);
    drainToken_ = 0;
    // Cleared so that a later Initialize builds a new dispatcher.
    isInitialized_ = false;
}

void ThreadDispatcher::Drain() {
    if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    std::lock_guard lk(queueLock_);
    while (!adEventsQueue.empty()) {
        std::function<void()> action = std::move(adEventsQueue.front());
        adEventsQueue.pop_front();
        try {
            if (action) action();
        } catch (const std::exception& e) {
            if (AdConstants::UseLogs())
                MonetizationLogger::LogException(std::string("Dispatcher : Message = ") + e.what(), e);
            else
                MetricsClient::ReportError("Dispatcher", e.what());
        } catch (...) {
            if (AdConstants::UseLogs())
                MonetizationLogger::LogError("Dispatcher : Message = unknown exception");
            else
                MetricsClient::ReportError("Dispatcher", "unknown exception");
        }
        // The lock is still held, so another thread's post can set the flag back to false only
        // after this drain; a post by the action itself is picked up by the loop.
        adEventsQueueEmpty.store(true, std::memory_order_release);
    }
}

}  // namespace jd
