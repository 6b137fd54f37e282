#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <vector>

namespace collision {
class CollisionStarted;
class CollisionEnded;
} // namespace collision

// Slows the players inside it: a player's top speed is multiplied by Slow while it stands in
// the field and gets back exactly what the field took when it leaves.
class StickyField : public core::Component {
    RTTI_DECLARE_TYPE(StickyField)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    // Frees the players still inside.
    void shutdown() override;

    void on_collision_started(const collision::CollisionStarted& event);
    void on_collision_ended(const collision::CollisionEnded& event);

    float mSlow = 0.5f; // factor applied to a player's top speed inside

private:
    std::vector<core::ObjectPtr> inside; // the players it slows now
};
