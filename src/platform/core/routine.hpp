#pragma once
// Routines: C++20 coroutines that belong to a component and are resumed once per frame.
//
//   Routine Blink() { while (true) { Toggle(); co_await Seconds{0.5f}; } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Every wait suspends at least until the next resumption
// phase of a later frame (Seconds{0} included). Deactivating or destroying the owner drops the routine
// without resuming it.
#include <array>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"

namespace jd {

class Component;

// Completion of background work as seen from the main thread (resource loads, for instance).
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    // Main thread only.
    void Complete();
    void OnCompleted(std::function<void()> fn);

private:
    bool done_ = false;
    float progress_ = 0.f;
    std::vector<std::function<void()>> completed_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // co_await another routine: it runs at once and the caller resumes when it has finished.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() { return !child.valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
        child.h_.promise().continuation = parent;
        return child.h_;
    }
    void await_resume() {
        if (child.h_ && child.h_.promise().error) std::rethrow_exception(child.h_.promise().error);
    }
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

using RoutineId = uint64_t;

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, Async };

struct RoutineEntry {
    RoutineId id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    bool dead = false;
    int64_t waitFrame = 0;
    double until = 0;
    std::function<bool()> pred;
    std::shared_ptr<AsyncOperation> op;
};

// The routine being run right now (set while the scheduler or StartRoutine resumes one).
RoutineEntry* CurrentRoutine();
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double until = 0);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// Scaled game seconds: stands still while the time scale is 0.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Until and Await have constructors on purpose: GCC 12 destroys an aggregate awaiter temporary twice.
struct Until {
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct Await {
    explicit Await(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Runs routines and timed calls for one engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId Start(Component* owner, Routine r);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t Count() const;
    void Resume();  // frame step 5: routines

    // Timed calls. The key identifies the call for Cancel/IsInvoking (the method it runs).
    using InvokeKey = std::array<unsigned char, 16>;
    void Invoke(Component* owner, InvokeKey key, std::function<void()> fn, float delay, float repeat);
    void CancelInvoke(const Component* owner, const InvokeKey* key);  // null key: all of the owner's
    bool IsInvoking(const Component* owner, const InvokeKey* key) const;
    void RunDueInvokes();  // frame step 5: timed calls

private:
    void Run(detail::RoutineEntry& e);
    void Compact();
    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    RoutineId nextId_ = 0;
    bool busy() const { return resuming_ || runDepth_ > 0; }
    bool resuming_ = false;
    int runDepth_ = 0;
    bool anyDead_ = false;

    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerRaw;
        InvokeKey key;
        std::function<void()> fn;
        double due;
        float repeat;  // < 0: once
        bool dead = false;
    };
    std::vector<InvokeEntry> invokes_;
    bool invoking_ = false;
};

}  // namespace jd
