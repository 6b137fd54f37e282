/*
 * Tracks one player's stamina. It drains while the player runs and moves, is clamped at zero into
 * exhaustion, and regenerates otherwise; once it has stayed full for a delay the bar fades out.
 * The three bar sprites are found once by name under the feedback object and are placed beside the
 * player every frame, with the fill scaled to the stamina ratio. Exhaustion, recovery and running
 * out while running are announced as events carrying the player's name.
 */
#include "player/player_stamina.h"

#include "player/gray_stamina_end.h"
#include "player/gray_stamina_start.h"
#include "player/missing_object_report.h"
#include "player/player_input.h"
#include "player/player_name.h"
#include "player/player_properties.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(PlayerStamina, core::Component);
PROPERTY_REGISTER(PlayerStamina)
{
    property::add_property(PlayerStamina::PROPERTIES, "mBarOffset", &PlayerStamina::mBarOffset);
    property::add_property(PlayerStamina::PROPERTIES, "mRedOffset", &PlayerStamina::mRedOffset);
}

namespace {

// The exhausted bar: grey fill, half-transparent frame and back.
constexpr float EXHAUSTED_GREY = 0.5f;
constexpr float EXHAUSTED_ALPHA = 0.5f;

Sprite* sprite_of(const core::ObjectPtr& object)
{
    return object ? object->get<Sprite>() : nullptr;
}

} // namespace

void PlayerStamina::initialize()
{
    owner().event_handler().register_handler(&PlayerStamina::on_end_running, this);
    properties = owner().get<PlayerProperties>();
    find_bars();
}

void PlayerStamina::find_bars()
{
    const core::ObjectPtr feedback = space().find_object(FEEDBACK_NAME);
    if (!feedback) {
        report_missing_object(FEEDBACK_NAME, std::string("The level has no object \"") + FEEDBACK_NAME +
                                                 "\": the players' stamina bars and hearts are not shown.");
        return;
    }
    const std::string& name = owner().name();
    // A player named "P1" needs the children "S_P1", "SBar_P1" and "SBack_P1".
    fill_bar = feedback->find_child_by_name(FILL_PREFIX + name);
    frame_bar = feedback->find_child_by_name(FRAME_PREFIX + name);
    back_bar = feedback->find_child_by_name(BACK_PREFIX + name);
    fill_sprite = sprite_of(fill_bar);
    if (!fill_sprite || !sprite_of(frame_bar) || !sprite_of(back_bar))
        report_missing_object("stamina bar", std::string("\"") + FEEDBACK_NAME + "\" lacks a stamina bar sprite of \"" +
                                                 name + "\": it needs the children \"" + FILL_PREFIX + name + "\", \"" +
                                                 FRAME_PREFIX + name + "\" and \"" + BACK_PREFIX + name +
                                                 "\", each with a Sprite. That bar is not shown.");
    if (!fill_sprite)
        return;
    fill_sprite->set_color(math::Color::green(1.0f));
    // The width read here is the full-stamina reference for every later scaling of the fill.
    fill_width = fill_bar->transform().scale.x;
    fill_z = fill_bar->transform().position.z;
}

void PlayerStamina::update()
{
    const float dt = Time::dt;
    if (fading)
        fade_bar();

    const bool moving = properties && properties->input && properties->input->moving;
    if (running && moving) {
        const bool carrying = properties->carrying;
        // Example: carrying at 50 per second drains about 0.83 in a 1/60 s frame, so from 100 the
        // player becomes exhausted just after 2 s.
        stamina -= dt * (carrying ? carry_drain_rate : drain_rate);
        if (check_exhausted())
            event::dispatcher::dispatch(gameEvents::EndRunningEvent(owner().name().c_str()));
    } else if (exhausted || stamina < max_stamina) {
        regenerate();
    }

    // Any shortfall shows the whole bar again at once and restarts the count; only a full bar
    // counts toward hide_delay.
    if (stamina < max_stamina) {
        full_timer = 0.0f;
        if (fading) {
            set_alpha(fill_bar, 1.0f);
            set_alpha(frame_bar, 1.0f);
            set_alpha(back_bar, 1.0f);
            fading = false;
        }
    } else {
        full_timer += dt;
        if (!fading && full_timer >= hide_delay) {
            // The back sprite vanishes at once, while the fill and frame fade over fade_duration.
            set_alpha(back_bar, 0.0f);
            fade_timer = 0.0f;
            fading = true;
        }
    }
    update_bar();
}

bool PlayerStamina::check_exhausted()
{
    // Exactly 0 is not exhaustion.
    if (!(stamina < 0.0f))
        return false;
    stamina = 0.0f;
    exhausted = true;
    if (fill_sprite)
        fill_sprite->set_color(math::Color::grey(EXHAUSTED_GREY, 1.0f));
    set_alpha(frame_bar, EXHAUSTED_ALPHA);
    set_alpha(back_bar, EXHAUSTED_ALPHA);
    event::dispatcher::dispatch(gameEvents::GrayStaminaStart(owner().name().c_str()));
    return true;
}

void PlayerStamina::regenerate()
{
    if (attacking)
        return;
    stamina += Time::dt * regen_rate;
    // Exhaustion ends only when stamina rises past max_stamina. Example: at 30 per second from 0,
    // that takes about 3.3 s with no attack.
    if (stamina <= max_stamina)
        return;
    stamina = max_stamina;
    if (!exhausted)
        return;
    exhausted = false;
    if (fill_sprite)
        fill_sprite->set_color(math::Color::green(1.0f));
    set_alpha(fill_bar, 1.0f);
    set_alpha(frame_bar, 1.0f);
    set_alpha(back_bar, 1.0f);
    event::dispatcher::dispatch(gameEvents::GrayStaminaEnd(owner().name().c_str()));
}

void PlayerStamina::update_bar()
{
    const glm::vec3 bar_position = owner().transform().position + mBarOffset;
    if (frame_bar)
        frame_bar->transform().position = bar_position;
    if (back_bar)
        back_bar->transform().position = bar_position + mRedOffset;
    if (!fill_bar)
        return;
    fill_bar->transform().position = bar_position;
    // The fill shrinks toward one end of the bar along its parent's z axis.
    const float ratio = stamina / max_stamina;
    // Read after the fill was moved to bar_position, so the shift starts from this frame's
    // position and does not build up.
    fill_z = fill_bar->transform().position.z;
    fill_bar->transform().scale.x = ratio * fill_width;
    fill_bar->transform().position.z = fill_z - fill_width / 2.0f + ratio * fill_width / 2.0f;
}

void PlayerStamina::fade_bar()
{
    // After fade_duration the timer stops and the alpha keeps its last value.
    if (fade_timer >= fade_duration)
        return;
    fade_timer += Time::dt;
    // Not clamped: the last step may go a little below 0.
    const float alpha = 1.0f - fade_timer / fade_duration;
    set_alpha(fill_bar, alpha);
    set_alpha(frame_bar, alpha);
}

void PlayerStamina::set_alpha(const core::ObjectPtr& bar, float alpha)
{
    if (Sprite* sprite = sprite_of(bar))
        sprite->color().a = alpha;
}

void PlayerStamina::on_end_running(const gameEvents::EndRunningEvent& event)
{
    // Only an event naming this player stops its running; a null name is ignored.
    if (is_player_named(owner(), event.player_name))
        running = false;
}
