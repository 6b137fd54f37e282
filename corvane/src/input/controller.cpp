/*
 * Exposes controller ports through shared Controller handles and through plain queries by port
 * index over the global input state. find_unused and try_allocate claim a port by marking it
 * allocated under a fresh claim number, held in a shared Reservation. When the last handle goes,
 * the Reservation frees the port only if its claim is still the port's current one. An empty
 * handle, an unplugged port or an out-of-range index reads as released: false, zero or a zero
 * vector.
 */
#include <corvane/input/controller.h>

#include "input_state.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace input::controller {

namespace detail {

// Frees its port when the last handle sharing it is gone.
struct Reservation {
    unsigned port;
    // Compared with the port's claim, so a reservation left over from before a reset cannot free
    // the port for a newer claimant.
    std::uint64_t claim;

    Reservation(unsigned port, std::uint64_t claim) : port(port), claim(claim) {}
    // Not copyable: each claim has one Reservation, shared through shared_ptr, so the port is
    // freed once.
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation()
    {
        input::detail::PortState& state = input::detail::state().ports[port];
        if (state.allocated && state.claim == claim)
            state.allocated = false;
    }
};

} // namespace detail

namespace {

// The port's state when it is plugged in, else null (it reads as released).
const input::detail::PortState* plugged(unsigned index)
{
    if (index >= max_controllers)
        return nullptr;
    const input::detail::PortState& port = input::detail::state().ports[index];
    return port.connected ? &port : nullptr;
}

glm::vec2 outside_dead_zone(const glm::vec2& tilt, float dead_zone)
{
    const float length = glm::length(tilt);
    dead_zone = std::max(dead_zone, 0.0f);
    // A dead zone of 1 or more would divide by zero or by a negative number below, so the stick
    // reads as centred.
    if (length <= dead_zone || dead_zone >= 1.0f)
        return glm::vec2(0.0f);
    // Example: dead zone 0.2 and tilt length 0.6 give (0.6 - 0.2) / 0.8 = 0.5, so the tilt keeps
    // its direction at length 0.5.
    const float rescaled = std::min((length - dead_zone) / (1.0f - dead_zone), 1.0f);
    return tilt * (rescaled / length);
}

// Both callers first check that the index is in range and the port is unallocated; claim itself
// overwrites any claim already there.
Controller claim(unsigned index)
{
    input::detail::State& state = input::detail::state();
    input::detail::PortState& port = state.ports[index];
    port.allocated = true;
    // Claim numbers only grow, and reset keeps the counter, so no two claims share a number.
    port.claim = ++state.last_claim;
    return Controller(std::make_shared<detail::Reservation>(index, port.claim));
}

} // namespace

Slot Controller::slot() const
{
    return mReservation ? Slot(mReservation->port) : Slot();
}

bool Controller::is_pressed(Button button) const
{
    return mReservation && button_is_pressed(mReservation->port, button);
}

bool Controller::is_down(Button button) const
{
    return mReservation && button_is_down(mReservation->port, button);
}

float Controller::left_trigger() const
{
    return mReservation ? controller::left_trigger(mReservation->port) : 0.0f;
}

float Controller::right_trigger() const
{
    return mReservation ? controller::right_trigger(mReservation->port) : 0.0f;
}

glm::vec2 Controller::left_joystick(float dead_zone) const
{
    return mReservation ? controller::left_joystick(mReservation->port, dead_zone) : glm::vec2(0.0f);
}

glm::vec2 Controller::right_joystick(float dead_zone) const
{
    return mReservation ? controller::right_joystick(mReservation->port, dead_zone) : glm::vec2(0.0f);
}

Controller find_unused()
{
    for (unsigned index = 0; index < max_controllers; ++index) {
        const input::detail::PortState& port = input::detail::state().ports[index];
        // Takes the lowest-numbered connected port that nobody holds. If there is none, it returns
        // an empty handle.
        if (port.connected && !port.allocated)
            return claim(index);
    }
    return {};
}

Controller try_allocate(Slot slot)
{
    // Unlike find_unused, this can claim a disconnected port, as long as nobody holds it.
    if (!slot.is_valid() || input::detail::state().ports[slot.index()].allocated)
        return {};
    return claim(slot.index());
}

bool is_connected(Slot slot)
{
    return slot.is_valid() && input::detail::state().ports[slot.index()].connected;
}

bool is_allocated(Slot slot)
{
    return slot.is_valid() && input::detail::state().ports[slot.index()].allocated;
}

bool button_is_pressed(unsigned index, Button button)
{
    const input::detail::PortState* port = plugged(index);
    // An out-of-range button value reads as released instead of reaching bitset::test, which would
    // throw.
    return port && button.value < Button::count && port->pressed.test(button.value);
}

bool button_is_down(unsigned index, Button button)
{
    const input::detail::PortState* port = plugged(index);
    return port && button.value < Button::count && port->down.test(button.value);
}

float left_trigger(unsigned index)
{
    const input::detail::PortState* port = plugged(index);
    return port ? port->left_trigger : 0.0f;
}

float right_trigger(unsigned index)
{
    const input::detail::PortState* port = plugged(index);
    return port ? port->right_trigger : 0.0f;
}

glm::vec2 left_joystick(unsigned index, float dead_zone)
{
    const input::detail::PortState* port = plugged(index);
    return port ? outside_dead_zone(port->left_stick, dead_zone) : glm::vec2(0.0f);
}

glm::vec2 right_joystick(unsigned index, float dead_zone)
{
    const input::detail::PortState* port = plugged(index);
    return port ? outside_dead_zone(port->right_stick, dead_zone) : glm::vec2(0.0f);
}

} // namespace input::controller
