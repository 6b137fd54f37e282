#pragma once

#include <corvane/interpolation/action.h>
#include <corvane/interpolation/easing.h>
#include <corvane/interpolation/interpolation_action.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace interpolation {

class ActionGroup;

// Owned actions run one after another. Each update runs the head action; when it finishes
// the next one runs in the same frame with what the finished one left of the frame's time (see
// step_time), so functions and zero waits at the head never cost a frame and tweens and waits in
// a row last as long as their durations together. Actions may add to the queue, clear it, or
// destroy it while they run.
class CORVANE_API ActionQueue {
public:
    ActionQueue() = default;
    ~ActionQueue();
    // Copies hold copies of the remaining actions, progress included.
    ActionQueue(const ActionQueue& other);
    ActionQueue& operator=(const ActionQueue& other);

    // Appends an action; the queue takes ownership.
    void add_action(Action* action);
    void add_action(std::unique_ptr<Action> action);
    // Appends a call, run when the queue reaches it.
    void add_function(std::function<void()> function);
    // Appends a pause: finished on the update at which the frame times it has seen add up
    // to the seconds (at once for 0).
    void wait(float seconds);
    // Appends a clamped tween of *target to end (see InterpolationAction).
    template <class T, class Ease = linear>
    void interpolate(T* target, T end, float duration, Ease ease = Ease{})
    {
        add_action(std::make_unique<InterpolationAction<T, Ease>>(target, end, duration, ease));
    }
    // Appends a group of queues that run side by side; it ends when all of them have ended.
    ActionGroup& add_action_group();

    bool empty() const { return mActions.empty(); }
    std::size_t size() const { return mActions.size(); }
    // Drops every action and stops the running one at once: a group that runs stops its
    // queues too, so nothing more of this queue runs, not even in the current update.
    void clear();

    // Runs actions until one is not finished; true when the queue is empty afterwards.
    bool update();

private:
    std::deque<std::unique_ptr<Action>> mActions;
    // The action that runs inside update, so a clear can stop a running group.
    Action* mRunning = nullptr;
    // Counts clears, so an update notices that its running action was dropped.
    unsigned mClears = 0;
    // Lets an update notice that a running action destroyed the queue.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

namespace detail {
// Actions added to any queue since the program began (benchmarks tell frames that add one).
CORVANE_API std::uint64_t actions_added();
} // namespace detail

} // namespace interpolation
