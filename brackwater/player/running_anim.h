#pragma once

#include "framework/registration.h"
#include "player/player_look.h"

#include <corvane/core/archetype.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

#include <cstdint>

class ParticleEmitter;

// The player walks or runs with free hands and raises dust. It owns the player's dust
// emitter, which CarryingObjectState borrows.
class RunningAnim : public SM::State {
    RTTI_DECLARE_TYPE(RunningAnim)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    // Counts the timer while the player keeps moving (more than 0.02 since the last check)
    // and puffs count particles whenever it passes the interval; a stop restarts the count.
    void emit_dust(float& timer, float interval, std::uint64_t count);
    // The dust interval: walk_interval at rest, run_interval at walking top speed, shorter
    // still beyond it.
    float dust_interval(float run_interval, float walk_interval) const;

    glm::vec3 mOffset{0.0f};            // of the dust emitter from the player
    float mEmitTimeRun = 0.18f;         // seconds between puffs at walking top speed
    float mEmitTimeWalk = 0.28f;        // seconds between puffs when standing still
    std::uint32_t mEmittingParticles = 14;
    float emit_timer = 0.0f;
    float mAnimSpeed = 50.0f;
    float saved_anim_speed = 1.0f;
    float mRunAnimSpeed = 50.0f;
    bool showing_run = false;
    glm::vec3 last_position{0.0f};
    resource::Interface<core::Archetype> mMovingEmitter;
    ParticleEmitter* emitter = nullptr;
    AnimationComp* animation = nullptr;
    AnimationRef walk_animation;
    ModelRef walk_model;
    AnimationRef run_animation;
    ModelRef run_model;
    core::ObjectPtr dust_emitter;

private:
    void spawn_dust_emitter();
};
