#pragma once

#include <corvane/export.h>

namespace interpolation {

// A queue shares each frame's time among the actions it runs in that frame: an action that ends
// part-way into the frame leaves the rest to the action after it, so tweens and waits in a row
// add up to their durations instead of each costing a frame more. Outside a queue an action has
// the whole frame.

// The time the running action may spend in this frame: Time::dt, or what is left of it when the
// queue started the action in the frame in which the action before it ended.
CORVANE_API float step_time();
// For an action that has just finished: the part of its step that lies past its end, which the
// next action of the queue may still spend in this frame.
CORVANE_API void leave_step_time(float seconds);

namespace detail {

// Held by ActionQueue::update: its actions share what the queue may spend in this frame, and
// what they leave stays readable for the queue's group when the queue returns.
class CORVANE_API QueueStep {
public:
    QueueStep();
    ~QueueStep();
    QueueStep(const QueueStep&) = delete;
    QueueStep& operator=(const QueueStep&) = delete;

    // The running action did not finish: it took the rest of the frame.
    void spend_all();
};

// Sets what the next queue of a group may spend in this frame (inside a running queue only).
CORVANE_API void share_step_time(float seconds);

} // namespace detail
} // namespace interpolation
