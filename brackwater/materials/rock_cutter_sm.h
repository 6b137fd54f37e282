#pragma once

#include "framework/registration.h"
#include "materials/transformer_sm.h"

#include <glm/vec3.hpp>

// The machine of the timing mini-game: a ring, the child "FeedbackTorus", shrinks from three
// times its authored scale to nothing, again and again, and the player presses action when it
// matches the target ring "MinigameIndicator". Its states (RockCutterWaitState,
// RockCutterMiniGameState) come from level data; it has no properties of its own.
class RockCutterSM : public TransformerSM {
    RTTI_DECLARE_TYPE(RockCutterSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* TORUS_NAME = "FeedbackTorus";
    // The ring starts at this many times its authored scale.
    static constexpr float TORUS_START_FACTOR = 3.0f;

    void initialize() override;
    void update() override { SM::StateMachineComp::update(); }

    // Shrinks the ring by one frame's share of its start scale over the period (uniformly,
    // driven by its x scale).
    void shrink_torus(const float& period);
    // Puts the ring back to its start scale.
    void reset_torus();

    // The rock cutter a state runs in, or null.
    static RockCutterSM* of(const SM::State& state);

    core::ObjectPtr torus;
    glm::vec3 torus_start_scale{0.0f};
};
