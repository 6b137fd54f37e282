/*
 * Each frame advances two timers. A pending delay, once passed, sets can_act to a stored value.
 * The after-stun flashing greys the renderable in pulses, keeps the player invulnerable, and
 * restores white and vulnerability when it ends.
 */
#include "player/player_properties.h"

#include "player/free_movement_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/renderable.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

RTTI_DEFINE_TYPE(PlayerProperties, core::Component);
// No serialised properties: the list stays empty.
PROPERTY_REGISTER(PlayerProperties) {}

void PlayerProperties::initialize()
{
    input = owner().get<PlayerInput>();
    if (auto* machine = owner().get<PlayerMovementSM>())
        free_movement = machine->get_state<FreeMovementState>();
}

void PlayerProperties::update()
{
    const float dt = Time::dt;
    if (can_act_delay_pending) {
        can_act_timer += dt;
        // can_act_timer only rises here. Example: a delay of 0.5 at dt 0.2 gives 0.2, 0.4, then
        // 0.6, so can_act changes on the third update.
        if (can_act_timer > can_act_delay) {
            can_act = can_act_after_delay;
            can_act_delay_pending = false;
        }
    }

    if (!flashing)
        return;
    // White at the start, one white-black-white pulse per 1 / flash_frequency seconds.
    const float grey = (std::cos(glm::two_pi<float>() * flash_timer * flash_frequency) + 1.0f) / 2.0f;
    Renderable* renderable = owner().get_derived_from<Renderable>();
    if (renderable)
        renderable->set_color(math::Color(grey, grey, grey, 1.0f));
    // Whatever cleared it meanwhile, the flashing keeps the player invulnerable.
    invulnerable = true;
    flash_timer += dt;
    if (flash_timer >= flash_duration) {
        flashing = false;
        invulnerable = false;
        if (renderable)
            renderable->set_color(math::Color::white(1.0f));
    }
}
