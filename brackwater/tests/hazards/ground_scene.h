#pragma once

#include "tests/support/event_log.h"
#include "tests/support/scene.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

#include <vector>

namespace test {

// The shared scene over the fixtures of the ground hazards (the blockade, the earthquakes, the
// mole and the trebuchet), timed in frames of 1/60 s from one random seed. Message boxes are
// kept for the test.
class GroundScene : public Scene {
protected:
    GroundScene() : Scene("ground") {}

    void prepare_globals() override;
    // The round begins, as the countdown's end announces it.
    void start_round();
    // The objects of the main space that carry a component of this type.
    template <class T>
    std::vector<core::ObjectPtr> all_with() const
    {
        std::vector<core::ObjectPtr> found;
        for (const auto& object : space().objects())
            if (object->get<T>() && !object->is_destroying())
                found.push_back(object->self());
        return found;
    }
};

// True when every coordinate is a finite number.
bool is_finite(const glm::vec3& v);

} // namespace test
