#include "player/player_input.h"

#include "framework/resource_lookup.h"
#include "player/team_selection.h"

#include <corvane/event/event_handler.h>
#include <corvane/input/keyboard.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

RTTI_DEFINE_TYPE(PlayerInput, core::Component);
PROPERTY_REGISTER(PlayerInput)
{
    property::add_property(PlayerInput::PROPERTIES, "mTeam", &PlayerInput::mTeam);
}

namespace {

// Controller buttons in the engine's numbering.
constexpr Button ACTION_BUTTON = Button::A;        // 12
constexpr Button ATTACK_BUTTON = Button::X;        // 14
constexpr Button EXTRA_1_BUTTON = Button::LeftShoulder;  // 8
constexpr Button EXTRA_2_BUTTON = Button::RightShoulder; // 9

// One axis from held keys: the first held key of the list wins.
float axis_from_keys(Key positive, Key positive_alternative, Key negative, Key negative_alternative)
{
    if (input::key_is_down(positive) || input::key_is_down(positive_alternative))
        return 1.0f;
    if (input::key_is_down(negative) || input::key_is_down(negative_alternative))
        return -1.0f;
    return 0.0f;
}

} // namespace

void PlayerInput::initialize()
{
    allocate_controller();
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&PlayerInput::on_connection, this);
    handler.register_handler(&PlayerInput::on_disconnection, this);
}

void PlayerInput::update()
{
    if (controller)
        read_controller();
    else
        read_keyboard();
}

void PlayerInput::allocate_controller()
{
    // Both players of a team run this loop: the first to start takes the first joined
    // controller still free, the second the next one.
    if (!controller) {
        for (const input::controller::Slot slot : joined_controller_slots(mTeam)) {
            controller = input::controller::try_allocate(slot);
            if (controller)
                break;
        }
    }
    if (!controller)
        controller = input::controller::find_unused();
}

void PlayerInput::read_keyboard()
{
    action = input::is_pressed(Key::SPACE);
    attack = input::is_pressed(Key::RETURN);
    extra_1 = input::is_pressed(Key::Q);
    extra_2 = input::is_pressed(Key::E);
    run = input::is_down(Key::G);

    direction.y = axis_from_keys(Key::W, Key::UP, Key::S, Key::DOWN);
    direction.x = axis_from_keys(Key::D, Key::RIGHT, Key::A, Key::LEFT);
    moving = direction.x != 0.0f || direction.y != 0.0f;
    if (glm::length(direction) >= NORMALIZE_LENGTH) {
        direction = glm::normalize(direction);
        stopped = false;
    }
}

void PlayerInput::read_controller()
{
    action = controller.is_pressed(ACTION_BUTTON);
    attack = controller.is_pressed(ATTACK_BUTTON) || controller.left_trigger() > TRIGGER_THRESHOLD;
    extra_1 = controller.is_pressed(EXTRA_1_BUTTON);
    extra_2 = controller.is_pressed(EXTRA_2_BUTTON);
    run = controller.right_trigger() > TRIGGER_THRESHOLD;

    // The tilt chooses the direction only, never the speed.
    direction = controller.left_joystick(STICK_DEAD_ZONE);
    const float length = glm::length(direction);
    moving = length >= STICK_MOVING_LENGTH;
    if (length >= NORMALIZE_LENGTH) {
        direction /= length;
        stopped = false;
    }
}

void PlayerInput::on_disconnection(const input::controller::Disconnection& event)
{
    // A keyboard player has no port of its own, so no port's loss concerns it.
    if (!controller || event.slot() != controller.slot())
        return;
    // Looked up at each loss, so the reference never outlives a reloaded resource manager.
    const auto message = resource::manager::get<core::Archetype>("ControllerDisconnectionMessage");
    disconnection_message = space().add_object_from_archetype(message);
}

void PlayerInput::on_connection(const input::controller::Connection& event)
{
    if (!controller || event.slot() != controller.slot())
        return;
    if (disconnection_message) {
        disconnection_message->destroy();
        disconnection_message = nullptr;
    }
}
