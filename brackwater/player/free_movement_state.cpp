#include "player/free_movement_state.h"

#include "player/attack_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_name.h"
#include "player/player_properties.h"
#include "player/player_stamina.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>
#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

RTTI_DEFINE_TYPE(FreeMovementState, SM::Superstate);
PROPERTY_REGISTER(FreeMovementState)
{
    using S = FreeMovementState;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_engine_base_class<S, SM::Superstate>(list, "Superstate");
    property::add_property(list, "mBrakeV", &S::mBrakeV);
    property::add_property(list, "mTimeForPiAngleInSeconds", &S::mTimeForPiAngleInSeconds);
    property::add_property(list, "mEpsilonToRecalculate", &S::mEpsilonToRecalculate);
    property::add_property(list, "mEpsilonFor180DegreeChange", &S::mEpsilonFor180DegreeChange);
    property::add_property(list, "mAddingToMax", &S::mAddingToMax);
    property::add_property(list, "mTimeToStartBraking", &S::mTimeToStartBraking);
    property::add_property(list, "mMinimumPercentage", &S::mMinimumPercentage);
    property::add_property(list, "mBrakingWithcDirectionChange", &S::mBrakingWithcDirectionChange);
    property::add_property(list, "mAvoidAttackSpamMaxTime", &S::mAvoidAttackSpamMaxTime);
    property::add_property(list, "mPOWER", &S::mPOWER);
    property::add_property(list, "mSlowVelocity", &S::mSlowVelocity);
    property::add_property(list, "mWalkVelocity", &S::mWalkVelocity);
    property::add_property(list, "mRunVelocity", &S::mRunVelocity);
    property::add_property(list, "mSlowAcceleration", &S::mSlowAcceleration);
    property::add_property(list, "mWalkAcceleration", &S::mWalkAcceleration);
    property::add_property(list, "mRunAcceleration", &S::mRunAcceleration);
}

namespace {

// The speed ramp starts here and tops out at 1; speed goes with its power 1.5.
constexpr float MIN_SPEED_FACTOR = 0.15f;
constexpr float MAX_SPEED_FACTOR = 1.0f;
// Below this the braking velocity counts as rest.
constexpr float REST_SPEED = 0.1f;
// A reversal slows down this much harder than a turn, and flips once the ramp is below this.
constexpr float REVERSAL_SLOW_DOWN = 5.45f;
constexpr float REVERSAL_FLIP_SPEED_FACTOR = 0.1501f;
// A turn within this of a full reversal counts as one.
constexpr float FULL_REVERSE_TOLERANCE = 0.01f;
// The mid-turn slow-down acts between these turn progresses and speeds; its hysteresis arms
// below SLOW_READY_BELOW and disarms above SLOW_READY_ABOVE (compared in double precision).
constexpr float TURN_SLOW_PROGRESS_FROM = 0.15f;
constexpr float TURN_SLOW_PROGRESS_TO = 0.6f;
constexpr double TURN_SLOW_ABOVE = 0.65;
constexpr float SLOW_READY_BELOW = 0.7f;
constexpr double SLOW_READY_ABOVE = 0.85;
// Below this length the forward axis is too close to the vertical to tell a way across the ground.
constexpr float MIN_GROUND_LOOK = 1e-4f;

} // namespace

void FreeMovementState::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&FreeMovementState::on_collision_started, this);
    handler.register_handler(&FreeMovementState::on_end_running, this);
    handler.register_handler(&FreeMovementState::on_gray_stamina_start, this);
    handler.register_handler(&FreeMovementState::on_gray_stamina_end, this);
    stamina = owner().get<PlayerStamina>();
    take_camera();
    current_velocity = mWalkVelocity;
    current_acceleration = mWalkAcceleration;
    SM::Superstate::initialize();
}

PlayerMovementSM* FreeMovementState::player_machine() const
{
    return PlayerMovementSM::of(*this);
}

void FreeMovementState::take_camera()
{
    const Camera* camera = space().render_space().get_first_camera();
    if (!camera)
        return;
    // The yaw is the way the camera looks across the ground: its forward axis without the
    // downward tilt. A camera that looks straight down has the top of the view along its up axis.
    const math::Transform& view = camera->owner().transform();
    glm::vec2 ground(view.forward().x, view.forward().z);
    if (glm::length(ground) < MIN_GROUND_LOOK)
        ground = glm::vec2(view.up().x, view.up().z);
    ground = glm::normalize(ground);
    // Clamped: a unit vector may come out a rounding step past 1.
    camera_yaw = std::acos(std::clamp(-ground.y, -1.0f, 1.0f));
    camera_sign = ground.x >= 0.0f ? -1.0f : 1.0f;
    camera_rotation = glm::rotate(camera_rotation, camera_yaw, glm::vec3(0.0f, 0.0f, 1.0f));
    camera_taken = true;
}

void FreeMovementState::update()
{
    if (!camera_taken)
        take_camera();
    PlayerMovementSM* machine = player_machine();
    PlayerProperties* properties = machine ? machine->properties : nullptr;
    PlayerInput* input = properties ? properties->input : nullptr;
    if (!input) {
        SM::Superstate::update();
        return;
    }

    const glm::vec4 rotated = camera_rotation * glm::vec4(input->direction, 0.0f, 0.0f);
    glm::vec2 direction(rotated.x * camera_sign, rotated.y * camera_sign);
    if (!properties->can_move || (direction.x == 0.0f && direction.y == 0.0f)) {
        brake(mBrakeV);
    } else {
        direction.x = -direction.x;
        math::Transform& transform = owner().transform();
        const glm::vec3 forward = transform.forward();
        const glm::vec2 facing(forward.x, forward.z);

        if (input->run && stamina && !stamina->exhausted) {
            running = true;
            stamina->running = true;
            current_acceleration = mRunAcceleration;
            current_velocity = mRunVelocity;
        }

        if (machine->turn_enabled) {
            turn(direction, facing);
            // A direction of no length has nothing to face (a turn through the exact opposite).
            if (direction != facing && direction != glm::vec2(0.0f)) {
                const glm::vec2 unit = glm::normalize(direction);
                transform.set_forward(glm::vec3(unit.x, forward.y, unit.y));
            }
        } else {
            reversing = false;
        }
        accelerate(direction, current_velocity);
    }

    if (properties->can_move && properties->can_act && !properties->carrying && input->attack && stamina &&
        !stamina->exhausted && time_since_attack >= mAvoidAttackSpamMaxTime) {
        time_since_attack = 0.0f;
        inner_machine().change_state(AttackState::TYPE);
    }
    if (!input->run && current_velocity == mRunVelocity)
        event::dispatcher::dispatch(gameEvents::EndRunningEvent(owner().name().c_str()));
    time_since_attack += Time::dt;
    SM::Superstate::update();
}

void FreeMovementState::turn(glm::vec2& direction, const glm::vec2& facing)
{
    if (math::float_equal(direction, facing, mEpsilonToRecalculate)) {
        reversing = false;
        return;
    }
    if (!math::float_equal(direction, turn_target, mEpsilonToRecalculate))
        start_turn(direction, facing);

    if (full_reverse && reversing) {
        // Slow down along the old way, then flip to the new one in a single frame.
        direction = turn_start;
        if (std::abs(speed_factor) >= REVERSAL_FLIP_SPEED_FACTOR)
            slow_down_in_turn(REVERSAL_SLOW_DOWN);
        else
            direction = turn_target;
        return;
    }

    // A turn of no duration (a zero fraction or turn time in the data) completes at once
    // instead of dividing by zero.
    const float duration = turn_percentage * mTimeForPiAngleInSeconds;
    // Capped at 1: past it the eased direction overshoots the target, and with a long frame
    // the facing could then never come within the tolerance while the direction kept growing.
    if (duration > 0.0f)
        turn_progress = std::min(turn_progress + Time::dt / duration, 1.0f);
    else
        turn_progress = 1.0f;
    if (reversing && speed_factor > SLOW_READY_ABOVE)
        slow_down_in_turn(1.0f);
    else if (speed_factor > TURN_SLOW_ABOVE && slow_ready && turn_progress > TURN_SLOW_PROGRESS_FROM &&
             turn_progress < TURN_SLOW_PROGRESS_TO)
        slow_down_in_turn(1.0f);
    if (speed_factor < SLOW_READY_BELOW)
        slow_ready = true;
    if (speed_factor > SLOW_READY_ABOVE)
        slow_ready = false;

    // Not normalised: the direction is shorter mid-turn, which slows the player there.
    const float weight = std::pow(turn_progress, mPOWER);
    direction = turn_start + (turn_target - turn_start) * weight;
}

void FreeMovementState::start_turn(glm::vec2& direction, const glm::vec2& facing)
{
    turn_progress = 0.0f;
    direction = glm::normalize(direction);
    turn_target = direction;
    turn_start = facing;

    const float cross = std::abs(turn_target.x * turn_start.y - turn_target.y * turn_start.x);
    if (cross < mEpsilonFor180DegreeChange) {
        // A reversal: nudge the start to one side, the other side next time.
        if (std::abs(turn_start.x) > std::abs(turn_start.y))
            turn_start.y += reverse_side * mAddingToMax;
        else
            turn_start.x += reverse_side * mAddingToMax;
        reverse_side = -reverse_side;
        reversing = true;
        if (turn_start != glm::vec2(0.0f))
            turn_start = glm::normalize(turn_start);
        direction = turn_start;
    }

    turn_percentage = std::abs(glm::dot(turn_target, turn_start) * 0.5f - 0.5f);
    if (turn_percentage < mMinimumPercentage)
        turn_percentage = mMinimumPercentage;
    if (turn_percentage > 1.0f)
        turn_percentage = 1.0f;
    full_reverse = std::abs(turn_percentage - 1.0f) < FULL_REVERSE_TOLERANCE;
}

void FreeMovementState::slow_down_in_turn(float scale)
{
    speed_factor -= mBrakingWithcDirectionChange * scale * current_acceleration * Time::dt;
}

void FreeMovementState::accelerate(const glm::vec2& direction, float top_speed)
{
    brake_timer = 0.0f;
    speed_factor += Time::dt * current_acceleration;
    if (speed_factor < MIN_SPEED_FACTOR)
        speed_factor = MIN_SPEED_FACTOR;
    if (speed_factor > MAX_SPEED_FACTOR)
        speed_factor = MAX_SPEED_FACTOR;
    float speed = std::sqrt(speed_factor) * speed_factor * top_speed;
    // Carrying slows a walk, never a run.
    if (!stamina || !stamina->running)
        speed *= carry_factor;

    PlayerMovementSM* machine = player_machine();
    if (!machine || !machine->rigid_body)
        return;
    glm::vec3& velocity = machine->rigid_body->velocity();
    velocity.x = speed * direction.x;
    velocity.z = speed * direction.y;
}

void FreeMovementState::brake(float factor)
{
    brake_timer += Time::dt;
    if (brake_timer < mTimeToStartBraking)
        return;
    speed_factor = 0.0f;
    PlayerMovementSM* machine = player_machine();
    if (!machine || !machine->rigid_body)
        return;
    glm::vec3& velocity = machine->rigid_body->velocity();
    if (glm::length(velocity) >= REST_SPEED) {
        velocity *= factor;
    } else {
        velocity = glm::vec3(0.0f);
        if (machine->properties && machine->properties->input)
            machine->properties->input->stopped = true;
    }
}

void FreeMovementState::on_collision_started(const collision::CollisionStarted& event)
{
    const core::GameObject* other = event.other_object().get();
    if (!other || other->name() != BLOCKADE_NAME)
        return;
    PlayerMovementSM* machine = player_machine();
    if (!machine)
        return;
    // Pushed away from the blockade: the source lies from the player toward the contact
    // (a contact with no horizontal direction leaves only the stun).
    const glm::vec3 source = owner().world_transform().position + event.contact().normal;
    machine->knockback(source, BLOCKADE_KNOCKBACK_FORCE);
}

void FreeMovementState::on_end_running(const gameEvents::EndRunningEvent& event)
{
    if (!is_player_named(owner(), event.player_name))
        return;
    running = false;
    current_velocity = mWalkVelocity;
    current_acceleration = mWalkAcceleration;
}

void FreeMovementState::on_gray_stamina_start(const gameEvents::GrayStaminaStart& event)
{
    if (!is_player_named(owner(), event.player_name))
        return;
    current_velocity = mSlowVelocity;
    current_acceleration = mSlowAcceleration;
}

void FreeMovementState::on_gray_stamina_end(const gameEvents::GrayStaminaEnd& event)
{
    if (!is_player_named(owner(), event.player_name))
        return;
    current_velocity = mWalkVelocity;
    current_acceleration = mWalkAcceleration;
}
