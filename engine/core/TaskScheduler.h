#pragma once
// Runs the tasks and delayed calls of one Engine. Entries keep their start order, so tasks that wake
// in the same frame run in the order they were started.
#include "engine/core/Ids.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Runs the task at once up to its first wait; returns its id (0 when it finished at once).
    TaskId Start(ObjectId owner, Task task, double now, int64_t frame);
    /// Calls fn once, delay seconds of game time from now, on a later frame.
    TaskId Invoke(ObjectId owner, std::function<void()> fn, double delay, double now, int64_t frame);

    void Stop(TaskId id);
    /// Ends every task of the owner; delayed calls stay unless withInvokes.
    void StopAll(ObjectId owner, bool withInvokes);
    void CancelInvokes(ObjectId owner);
    bool IsRunning(TaskId id) const;
    int Count(ObjectId owner) const;

    /// Wakes the tasks due after Update: timed waits, next-frame waits, conditions; runs delayed calls.
    void RunUpdatePhase(double now, int64_t frame);
    /// Wakes the end-of-frame waits.
    void RunEndOfFramePhase(int64_t frame);

private:
    friend void detail::SuspendCurrentTask(coro::coroutine_handle<>, detail::WaitKind, double,
                                           std::function<bool()>);
    struct Entry {
        TaskId id = 0;
        ObjectId owner = kNoObject;
        Task::Handle root;
        coro::coroutine_handle<> resumePoint;
        detail::WaitKind kind = detail::WaitKind::NextFrame;
        double wakeTime = 0;
        int64_t suspendedFrame = 0;
        std::function<bool()> condition;
        std::function<void()> invoke; // set for delayed calls, which have no coroutine
        bool running = false;
        bool dead = false;
    };

    void Resume(Entry& e, coro::coroutine_handle<> h);
    void Kill(Entry& e);
    template <class Pred> void KillWhere(Pred pred);
    void Reap();

    std::vector<std::unique_ptr<Entry>> entries_;
    // Above 0 while entries_ is walked or a task runs: dead entries are then only marked, never erased.
    int busy_ = 0;
    TaskId nextId_ = 1;
    double now_ = 0;
    int64_t frame_ = 0;
};

} // namespace engine
