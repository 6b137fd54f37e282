/*
 * Runs actions one after another within the frame's step time. update pops the front action and
 * runs it, moving on while actions finish. The first action that does not finish goes back to the
 * front and ends the frame for the queue. A clear counter lets update tell whether an action
 * cleared this queue, and the shared alive flag tells it whether an action destroyed it.
 */
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/step_time.h>

namespace interpolation {
namespace {

class FunctionAction final : public Action {
public:
    explicit FunctionAction(std::function<void()> function) : mFunction(std::move(function)) {}
    bool update() override
    {
        // An empty function is allowed and finishes at once.
        if (mFunction)
            mFunction();
        return true;
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<FunctionAction>(*this); }

private:
    std::function<void()> mFunction;
};

class WaitAction final : public Action {
public:
    explicit WaitAction(float seconds) : mSeconds(seconds) {}
    bool update() override
    {
        // Nothing to wait for: no frame time is used up.
        if (mSeconds <= 0.0f)
            return true;
        mElapsed += step_time();
        if (mElapsed < mSeconds)
            return false;
        // For example, with mSeconds at 0.5 and frames of 0.3, the first update reaches 0.3 and
        // returns false. The second reaches 0.6, leaves 0.1 for the actions after it and finishes.
        leave_step_time(mElapsed - mSeconds);
        return true;
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<WaitAction>(*this); }

private:
    float mSeconds;
    float mElapsed = 0.0f;
};

// Counts every non-null action added to any queue; it is read through detail::actions_added.
std::uint64_t added_actions = 0;

} // namespace

namespace detail {

std::uint64_t actions_added()
{
    return added_actions;
}

} // namespace detail

// A running update holds its own copy of mAlive, so it can see this after an action destroys the
// queue.
ActionQueue::~ActionQueue()
{
    *mAlive = false;
}

// Each action clones itself, so the copy runs independently of the source.
ActionQueue::ActionQueue(const ActionQueue& other)
{
    for (const auto& action : other.mActions)
        mActions.push_back(action->clone());
}

ActionQueue& ActionQueue::operator=(const ActionQueue& other)
{
    if (this != &other) {
        // The clone is made before clearing, so a clone that throws leaves this queue unchanged.
        ActionQueue copy(other);
        clear();
        mActions = std::move(copy.mActions);
    }
    return *this;
}

void ActionQueue::add_action(Action* action)
{
    add_action(std::unique_ptr<Action>(action));
}

void ActionQueue::add_action(std::unique_ptr<Action> action)
{
    // A null action is dropped and is not counted.
    if (!action)
        return;
    ++added_actions;
    mActions.push_back(std::move(action));
}

void ActionQueue::add_function(std::function<void()> function)
{
    add_action(std::make_unique<FunctionAction>(std::move(function)));
}

void ActionQueue::wait(float seconds)
{
    add_action(std::make_unique<WaitAction>(seconds));
}

ActionGroup& ActionQueue::add_action_group()
{
    auto group = std::make_unique<ActionGroup>();
    // The reference is taken before the move and stays valid while this queue owns the group.
    ActionGroup& added = *group;
    add_action(std::move(group));
    return added;
}

void ActionQueue::clear()
{
    ++mClears;
    mActions.clear();
    // A group that runs holds queues of its own, and they stop with this one.
    if (auto* group = dynamic_cast<ActionGroup*>(mRunning))
        group->clear();
}

bool ActionQueue::update()
{
    const std::shared_ptr<bool> alive = mAlive;
    detail::QueueStep step;
    while (!mActions.empty()) {
        // Held here while it runs, so the action survives a clear it causes.
        std::unique_ptr<Action> action = std::move(mActions.front());
        mActions.pop_front();
        // Compared after the update: if the action cleared this queue, it is not put back.
        const unsigned clears = mClears;
        mRunning = action.get();
        const bool finished = action->update();
        if (!*alive)
            return false; // the queue is gone; its owner already dropped it
        mRunning = nullptr;
        if (!finished) {
            // An unfinished action uses up the rest of the frame, so the step time left drops to
            // zero.
            step.spend_all();
            if (clears == mClears)
                mActions.push_front(std::move(action));
            // After a clear, the queue reports finished only if nothing was added since.
            return mActions.empty();
        }
    }
    return true;
}

} // namespace interpolation
