#pragma once

#include "flow/tutorial_stages.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

// One step of a tutorial arrow: where it points from, whether it shows, and what ends it.
struct ArrowData {
    glm::vec3 position{0.0f};
    float time_for = 0.0f;    // above 0.1 s the step also ends after this time
    bool visible = true;
    std::uint32_t state = 0;  // event kind that ends the step
    std::uint32_t state2 = 0; // a second one
    PROPERTY_KEY_TABLE("Position, TimeFor, Visible, State, State2", position, time_for, visible, state, state2);
};

// The tutorial's pointing arrow: it glides from place to place step by step.
class TutorialArrow : public TutorialStages {
    RTTI_DECLARE_TYPE(TutorialArrow)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr std::size_t STEP_COUNT = 17;
    // The raised step is one further when the list ends with a last step.
    static constexpr HouseJumps JUMPS{7, 7, 11, 15};

    bool is_state(unsigned kind) const override;
    void on_stage_changed() override;
    void update_stage() override;
    void on_house_event(int kind) override;
    std::size_t step_count() const override { return STEP_COUNT; }

    std::array<ArrowData, STEP_COUNT> mStateData{};
    float mTransitionDuration = 2.0f;

private:
    const ArrowData& step() const;
};
