#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <cstddef>

namespace collision {
class CollisionStarted;
}

// A cloth canopy hung on a falling bomb (its parent): while open the bomb falls with a fifth of
// its gravity; the bomb's first touch of anything gives the gravity back and removes the
// parachute.
class Parachute : public core::Component {
    RTTI_DECLARE_TYPE(Parachute)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The canopy is a grid of this many particles a side; it hangs from its four corners.
    static constexpr std::size_t GRID = 50;
    // The parent's gravity scale is multiplied by this while open.
    static constexpr float GRAVITY_FACTOR = 0.2f;

    void initialize() override;
    void shutdown() override;

    // Starts slowing the parent and listening to its collisions.
    void open();
    // The parent touched something.
    void land(const collision::CollisionStarted& event);

    bool is_open = false;

private:
    core::ObjectPtr parent; // the bomb it slows, from open on
};
