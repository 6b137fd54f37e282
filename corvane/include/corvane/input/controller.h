#pragma once

#include <corvane/export.h>
#include <corvane/input/button.h>
#include <corvane/input/slot.h>

#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>

// Four controller ports. Each frame's state comes from input::detail::begin_frame. A
// disconnected port reads as all released, triggers 0 and sticks centred.
namespace input::controller {

namespace detail {
struct Reservation;
}

// The claim of one player (or icon) on one port. Copies share the claim; the port is free
// again once the last copy is gone. The claim survives disconnections, so a controller that
// comes back is still its holder's.
class CORVANE_API Controller {
public:
    Controller() = default;
    Controller(std::nullptr_t) {}

    explicit operator bool() const { return mReservation != nullptr; }
    friend bool operator==(const Controller& a, std::nullptr_t) { return !a; }
    // The default slot for an empty handle.
    Slot slot() const;

    bool is_pressed(Button button) const;
    bool is_down(Button button) const;
    // 0 (released) to 1 (pulled fully).
    float left_trigger() const;
    float right_trigger() const;
    // x to the right, y up. Inside the dead zone (0 to 1 of full tilt) the stick reads (0, 0);
    // beyond it the tilt is rescaled from the dead zone's edge, so it starts near 0 and
    // reaches length 1 at full tilt.
    glm::vec2 left_joystick(float dead_zone) const;
    glm::vec2 right_joystick(float dead_zone) const;

    // Made by find_unused and try_allocate.
    explicit Controller(std::shared_ptr<detail::Reservation> reservation) : mReservation(std::move(reservation)) {}

private:
    std::shared_ptr<detail::Reservation> mReservation;
};

// The first connected port that nobody holds, claimed; empty when there is none.
CORVANE_API Controller find_unused();
// Claims this port when it is a valid one that nobody holds (connected or not, so a player
// keeps the port it joined with); empty otherwise.
CORVANE_API Controller try_allocate(Slot slot);
CORVANE_API bool is_connected(Slot slot);
CORVANE_API bool is_allocated(Slot slot);

// The same readings by port index, 0 to max_controllers - 1; other indices read as released.
CORVANE_API bool button_is_pressed(unsigned index, Button button);
CORVANE_API bool button_is_down(unsigned index, Button button);
CORVANE_API float left_trigger(unsigned index);
CORVANE_API float right_trigger(unsigned index);
CORVANE_API glm::vec2 left_joystick(unsigned index, float dead_zone);
CORVANE_API glm::vec2 right_joystick(unsigned index, float dead_zone);

} // namespace input::controller
