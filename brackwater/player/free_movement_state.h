#pragma once

#include "framework/registration.h"
#include "player/end_running_event.h"
#include "player/gray_stamina_end.h"
#include "player/gray_stamina_start.h"

#include <corvane/collision/collision_event.h>
#include <corvane/sm/superstate.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

class PlayerStamina;
class PlayerMovementSM;

// The player walks, runs, turns, brakes and starts attacks here. It moves the player itself
// every frame, then runs its inner machine (IdleState, RunningAnim, CarryingObjectState,
// AttackState, WorkingState), which picks the look and the activity.
//
// Tuning values marked "per frame" act once per frame, not per second.
class FreeMovementState : public SM::Superstate {
    RTTI_DECLARE_TYPE(FreeMovementState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The object whose contact knocks the player back and stuns it.
    static constexpr const char* BLOCKADE_NAME = "HazardBlockade";
    static constexpr float BLOCKADE_KNOCKBACK_FORCE = 55.0f;

    void initialize() override;
    void update() override;

    // Ramps the speed up toward the top speed and moves along the direction (x, z).
    void accelerate(const glm::vec2& direction, float top_speed);
    // After mTimeToStartBraking without input, multiplies the velocity by the factor each frame
    // and marks the input stopped once the player is at rest.
    void brake(float factor);

    void on_collision_started(const collision::CollisionStarted& event);
    void on_end_running(const gameEvents::EndRunningEvent& event);
    void on_gray_stamina_start(const gameEvents::GrayStaminaStart& event);
    void on_gray_stamina_end(const gameEvents::GrayStaminaEnd& event);

    float current_velocity = 0.0f;     // top speed in use: walk, run or slow
    float current_acceleration = 0.0f; // speed-ramp rate in use, per second
    float mBrakeV = 0.0f;              // per frame: braking multiplies the velocity by it
    float camera_sign = 1.0f;
    float mTimeToStartBraking = 0.25f; // seconds without input before braking begins
    float mTimeForPiAngleInSeconds = 1.0f; // a full reversal; smaller turns take a fraction
    float mEpsilonToRecalculate = 0.05f;   // tolerance of direction comparisons
    glm::vec2 turn_target{0.0f};
    glm::vec2 turn_start{0.0f};
    float turn_progress = 0.0f;            // 0 at a turn's start, 1 at its end (capped there)
    float mEpsilonFor180DegreeChange = 0.07f; // below this cross product a turn is a reversal
    float mAddingToMax = 0.15f;            // sideways nudge of a reversal's start direction
    float mMinimumPercentage = 0.35f;      // shortest turn, as a fraction of a full reversal
    float mBrakingWithcDirectionChange = 1.05f; // scale of the speed lost in turns
    float mPOWER = 2.0f / 3.0f;            // exponent of the turn easing
    float mAvoidAttackSpamMaxTime = 0.5f;  // seconds between two attacks at least
    float carry_factor = 1.0f;             // speed multiplier while not running
    PlayerStamina* stamina = nullptr;
    float mWalkVelocity = 10.0f;
    float mRunVelocity = 13.0f;
    float mSlowVelocity = 8.0f; // while the stamina is exhausted
    float mWalkAcceleration = 1.3f;
    float mRunAcceleration = 1.3f;
    float mSlowAcceleration = 1.3f;
    float turn_percentage = 1.0f; // fraction of a full reversal the current turn takes
    float reverse_side = 1.0f;    // successive reversals nudge to alternate sides
    bool reversing = false;
    bool slow_ready = false; // hysteresis of the mid-turn slow-down
    bool full_reverse = false;
    float speed_factor = 0.0f; // 0.15 to 1 while moving, 0 after braking
    float brake_timer = 0.0f;
    float time_since_attack = 0.0f;
    float camera_yaw = 0.0f;
    glm::mat4 camera_rotation{1.0f}; // turns the input into the level's plane
    bool running = false;

private:
    PlayerMovementSM* player_machine() const;
    // Reads the first camera of the space once; a level whose camera starts after the
    // players is read at the first update that finds it.
    void take_camera();
    // Eases the direction from the current facing toward the input; may change it.
    void turn(glm::vec2& direction, const glm::vec2& facing);
    void start_turn(glm::vec2& direction, const glm::vec2& facing);
    // The speed loss in turns, per second.
    void slow_down_in_turn(float scale);

    bool camera_taken = false;
};
