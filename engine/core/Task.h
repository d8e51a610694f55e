#pragma once
// Step-by-step routines as C++20 coroutines, run by the engine's frame loop on the main thread.
//
//   engine::Task Blink(Light& l) {
//       for (;;) { l.on = !l.on; co_await engine::WaitSeconds{0.5}; }
//   }
//   component.StartTask(Blink(light));
//
// A task belongs to the component that started it: it ends when that component is destroyed,
// when its object is deactivated, or on StopTask/StopAllTasks. A task may co_await another Task,
// which then runs to its end before the caller goes on.
#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
/// Has the scheduler resume h once the task running now has suspended. Awaiting a task and finishing
/// one hand control on this way instead of by symmetric transfer: the scheduler resumes a chain of
/// awaited tasks in a loop, so a long chain does not grow the stack where the compiler makes no tail
/// calls of the transfers (WebAssembly without its tail-call extension).
void ContinueWith(coro::coroutine_handle<> h);
} // namespace detail

class Task {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;

        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) detail::ContinueWith(c);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code raises no exceptions; one escaping a task is a programming error.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return bool(handle_); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it as a nested step of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(coro::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        detail::ContinueWith(handle_);
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Identifies one started task, for StopTask. 0 means none.
using TaskId = uint64_t;

namespace detail {
enum class WaitKind { Seconds, NextFrame, EndOfFrame, Until };
void SuspendCurrentTask(coro::coroutine_handle<> h, WaitKind kind, double seconds,
                        std::function<bool()> pred);
} // namespace detail

/// Resumes on the first later frame at which this many seconds of game time have passed (0 waits one frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::SuspendCurrentTask(h, detail::WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after the components' Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::SuspendCurrentTask(h, detail::WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after LateUpdate.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::SuspendCurrentTask(h, detail::WaitKind::EndOfFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first later frame at which the condition holds (checked once per frame, after Update).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::SuspendCurrentTask(h, detail::WaitKind::Until, 0, condition);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
