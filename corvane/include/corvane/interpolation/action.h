#pragma once

#include <corvane/export.h>

#include <memory>

namespace interpolation {

// One step of an action queue, run once per frame while it is the queue's running action.
class CORVANE_API Action {
public:
    virtual ~Action() = default;
    // Advances one frame; true when finished (the queue then runs the next action at once).
    virtual bool update() = 0;
    // A heap copy with its progress.
    virtual std::unique_ptr<Action> clone() const = 0;
};

} // namespace interpolation
