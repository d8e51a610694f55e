#include "engine/core/TaskScheduler.h"

#include <cassert>

namespace engine {
namespace {

struct Running {
    TaskScheduler* scheduler;
    void* entry;
};
// Stack of the tasks being resumed: a task may start another task synchronously.
thread_local std::vector<Running> tRunning;
// The coroutine to resume next, once the one running has suspended (see detail::ContinueWith).
thread_local coro::coroutine_handle<> tNext;

} // namespace

TaskScheduler::~TaskScheduler() {
    for (auto& e : entries_)
        if (e->root && !e->running) e->root.destroy();
}

TaskId TaskScheduler::Start(ObjectId owner, Task task, double now, int64_t frame) {
    if (!task.valid()) return 0;
    now_ = now;
    frame_ = frame;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->root = task.Release();
    // The reference survives growth of entries_ during Resume, since the vector holds pointers and
    // the Entry itself does not move.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e, e.root);
    // id and dead are copied out first because Reap may free the entry.
    TaskId id = e.id;
    bool finished = e.dead;
    Reap();
    return finished ? 0 : id;
}

TaskId TaskScheduler::Invoke(ObjectId owner, std::function<void()> fn, double delay, double now,
                             int64_t frame) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->invoke = std::move(fn);
    entry->kind = detail::WaitKind::Seconds;
    entry->wakeTime = now + delay;
    entry->suspendedFrame = frame;
    TaskId id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
}

void TaskScheduler::Kill(Entry& e) {
    if (e.dead) return;
    // Marked first: destructors of the coroutine's locals may stop this task again, and that call
    // then returns above.
    e.dead = true;
    // A running coroutine cannot be destroyed under its own feet; Resume destroys it once it suspends.
    if (!e.running && e.root) {
        e.root.destroy();
        e.root = {};
    }
}

template <class Pred> void TaskScheduler::KillWhere(Pred pred) {
    // By index: destroying a coroutine runs its locals' destructors, which may start new tasks.
    ++busy_;
    // size() is read anew on each turn, so tasks started by those destructors are tested too.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (pred(*entries_[i])) Kill(*entries_[i]);
    --busy_;
}

void TaskScheduler::Stop(TaskId id) {
    KillWhere([id](const Entry& e) { return e.id == id; });
}

void TaskScheduler::StopAll(ObjectId owner, bool withInvokes) {
    KillWhere([&](const Entry& e) { return e.owner == owner && (withInvokes || !e.invoke); });
}

void TaskScheduler::CancelInvokes(ObjectId owner) {
    KillWhere([owner](const Entry& e) { return e.owner == owner && e.invoke; });
}

bool TaskScheduler::IsRunning(TaskId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->dead;
    return false;
}

int TaskScheduler::Count(ObjectId owner) const {
    int n = 0;
    for (auto& e : entries_)
        n += (e->owner == owner && !e->dead) ? 1 : 0;
    return n;
}

void TaskScheduler::Resume(Entry& e, coro::coroutine_handle<> h) {
    ++busy_;
    e.running = true;
    e.resumePoint = {};
    tRunning.push_back({this, &e});
    const coro::coroutine_handle<> outer = std::exchange(tNext, {});
    h.resume();
    // The chain of awaited tasks, one after another at this depth; a task killed meanwhile goes no further.
    while (tNext && !e.dead)
        std::exchange(tNext, {}).resume();
    tNext = outer;
    tRunning.pop_back();
    e.running = false;
    if (e.root && e.root.done()) e.dead = true;
    if (e.dead && e.root) {
        e.root.destroy();
        e.root = {};
    }
    --busy_;
}

void TaskScheduler::Reap() {
    if (busy_ > 0) return; // entries are referenced from a running task or a pass over the list
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

void TaskScheduler::RunUpdatePhase(double now, int64_t frame) {
    now_ = now;
    frame_ = frame;
    ++busy_;
    // Only entries that existed before this pass can wake in it.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->running || e->suspendedFrame >= frame) continue;
        bool due = false;
        switch (e->kind) {
        case detail::WaitKind::Seconds:
            // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999,
            // which still wakes a 1 second wait begun at 0.
            due = now + 1e-9 >= e->wakeTime;
            break;
        case detail::WaitKind::NextFrame:
            due = true;
            break;
        case detail::WaitKind::Until:
            due = !e->condition || e->condition();
            break;
        case detail::WaitKind::EndOfFrame:
            break;
        }
        // The condition is game code and may have stopped this task, leaving resumePoint pointing
        // at a destroyed coroutine.
        if (!due || e->dead) continue;
        if (e->invoke) {
            auto fn = std::move(e->invoke);
            e->dead = true;
            fn();
        } else if (e->resumePoint) {
            Resume(*e, e->resumePoint);
        }
    }
    --busy_;
    Reap();
}

void TaskScheduler::RunEndOfFramePhase(int64_t frame) {
    frame_ = frame;
    ++busy_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        // suspendedFrame is not tested, so a wait begun during this frame's update ends here; one
        // begun in this pass waits for the next, as its index is already behind.
        if (e->dead || e->running || e->kind != detail::WaitKind::EndOfFrame || !e->resumePoint) continue;
        Resume(*e, e->resumePoint);
    }
    --busy_;
    Reap();
}

namespace detail {

void ContinueWith(coro::coroutine_handle<> h) {
    assert(!tRunning.empty() && !tNext && "a task was awaited outside the engine's scheduler");
    tNext = h;
}

void SuspendCurrentTask(coro::coroutine_handle<> h, WaitKind kind, double seconds,
                        std::function<bool()> pred) {
    assert(!tRunning.empty() && "a task waited outside the engine's scheduler");
    if (tRunning.empty()) return;
    auto [scheduler, raw] = tRunning.back();
    auto* e = static_cast<TaskScheduler::Entry*>(raw);
    e->resumePoint = h;
    e->kind = kind;
    e->wakeTime = scheduler->now_ + seconds;
    e->suspendedFrame = scheduler->frame_;
    e->condition = std::move(pred);
}

} // namespace detail
} // namespace engine
