#pragma once

#include <corvane/interpolation/action.h>
#include <corvane/interpolation/action_queue.h>

#include <memory>
#include <vector>

namespace interpolation {

// Several queues run side by side, each one step per frame; finished when every queue is
// empty (at once when it has none).
class CORVANE_API ActionGroup final : public Action {
public:
    ActionGroup() = default;
    ActionGroup(const ActionGroup& other);

    ActionQueue& add_action_queue();
    const std::vector<std::unique_ptr<ActionQueue>>& queues() const { return mQueues; }
    // Clears every queue; an update under way stops before the next queue.
    void clear();

    bool update() override;
    std::unique_ptr<Action> clone() const override;

private:
    std::vector<std::unique_ptr<ActionQueue>> mQueues;
    // Counts clears, so an update notices one made by a queue it runs.
    unsigned mClears = 0;
};

} // namespace interpolation
