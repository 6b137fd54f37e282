#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/step_time.h>

#include <algorithm>

namespace interpolation {

ActionGroup::ActionGroup(const ActionGroup& other) : Action(other)
{
    for (const auto& queue : other.mQueues)
        mQueues.push_back(std::make_unique<ActionQueue>(*queue));
}

ActionQueue& ActionGroup::add_action_queue()
{
    mQueues.push_back(std::make_unique<ActionQueue>());
    return *mQueues.back();
}

void ActionGroup::clear()
{
    ++mClears;
    // The queues stay: one of them may be running this very moment.
    for (const auto& queue : mQueues)
        queue->clear();
}

bool ActionGroup::update()
{
    // Each queue may spend the group's share of the frame; the group leaves what the queue that
    // spent the most left. By index: a queue's function may add another queue to this group.
    const unsigned clears = mClears;
    const float available = step_time();
    float left = available;
    bool finished = true;
    for (std::size_t i = 0; i < mQueues.size(); ++i) {
        if (mQueues[i]->empty())
            continue;
        detail::share_step_time(available);
        if (!mQueues[i]->update())
            finished = false;
        if (clears != mClears)
            return true; // cleared meanwhile: the queues after it do not run
        left = std::min(left, step_time());
    }
    detail::share_step_time(left);
    return finished;
}

std::unique_ptr<Action> ActionGroup::clone() const
{
    return std::make_unique<ActionGroup>(*this);
}

} // namespace interpolation
