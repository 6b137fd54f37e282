#include <corvane/interpolation/step_time.h>

#include <corvane/application/time.h>

#include <algorithm>

namespace interpolation {
namespace {

// Queue updates under way, nested through action groups.
int running_queues = 0;
// Of the frame's time, what the running action may still spend.
float time_left = 0.0f;

} // namespace

float step_time()
{
    return running_queues > 0 ? time_left : Time::dt;
}

void leave_step_time(float seconds)
{
    if (running_queues > 0)
        time_left = std::clamp(seconds, 0.0f, time_left);
}

namespace detail {

QueueStep::QueueStep()
{
    // A queue of its own has the whole frame; a queue of a group has the group's share.
    time_left = running_queues > 0 ? time_left : Time::dt;
    ++running_queues;
}

QueueStep::~QueueStep()
{
    --running_queues;
}

void QueueStep::spend_all()
{
    time_left = 0.0f;
}

void share_step_time(float seconds)
{
    if (running_queues > 0)
        time_left = seconds;
}

} // namespace detail
} // namespace interpolation
