#include "flow/victory_sign.h"

#include "flow/play_pause.h"
#include "framework/resource_lookup.h"
#include "materials/victory.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(VictorySign, core::Component);
REQUIRE_COMPONENT(VictorySign, Sprite);
REQUIRE_COMPONENT(VictorySign, audio::SoundEmitter);
PROPERTY_REGISTER(VictorySign)
{
    property::add_property(VictorySign::PROPERTIES, "mRedVictory", &VictorySign::mRedVictory);
    property::add_property(VictorySign::PROPERTIES, "mBlueVictory", &VictorySign::mBlueVictory);
    property::add_property(VictorySign::PROPERTIES, "mDraw", &VictorySign::mDraw);
    property::add_property(VictorySign::PROPERTIES, "mTimeUntilFade", &VictorySign::mTimeUntilFade);
    property::add_property(VictorySign::PROPERTIES, "mFadeDuration", &VictorySign::mFadeDuration);
    property::add_property(VictorySign::PROPERTIES, "mEndSound", &VictorySign::mEndSound);
}

void VictorySign::initialize()
{
    owner().event_handler().register_handler(&VictorySign::on_victory, this);
}

void VictorySign::shutdown()
{
    release_hold();
}

void VictorySign::release_hold()
{
    if (holding)
        release_pause(space());
    holding = false;
}

void VictorySign::on_victory(const Victory& event)
{
    // Once the next level is asked for, the round is over whatever else is raised.
    if (level_requested)
        return;
    switch (event.team.value) {
    case Team::red:
        show(mRedVictory);
        break;
    case Team::blue:
        show(mBlueVictory);
        break;
    case Team::draw:
        show(mDraw);
        break;
    default:
        break; // green and yellow never win
    }
}

void VictorySign::show(resource::Interface<space::Level> level)
{
    if (!holding) {
        hold_pause(space());
        holding = true;
    }
    level_to_load = level;
    shown = true;

    if (auto* sprite = owner().get<Sprite>())
        sprite->set_visible(true);
    float& x = owner().transform().position.x;
    x = SIGN_START_X;
    sign_queue.interpolate(&x, 0.2f, 0.5f, interpolation::sin{});
    sign_queue.interpolate(&x, 0.0f, 0.1f, interpolation::quadratic{});
    sign_queue.wait(1.0f);
    sign_queue.interpolate(&x, 3.0f, 0.5f, interpolation::cubic{});

    if (mEndSound.has_sound())
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->play(mEndSound);
}

void VictorySign::paused_update()
{
    if (shown)
        timer += Time::dt;
    if (shown && !fade_started && fade_queue.empty() && timer >= mTimeUntilFade) {
        fade_started = true;
        // Looked up at each fade rather than kept: the resources may be reloaded between games.
        const core::ObjectPtr cover =
            space().add_object_from_archetype(resource::manager::get<core::Archetype>("WhiteSpriteCoveringAllScreen"));
        Sprite* sprite = cover ? cover->get<Sprite>() : nullptr;
        if (sprite) {
            sprite->set_color(math::Color::black(0.0f));
            fade_queue.interpolate(&sprite->color().a, 1.0f, mFadeDuration);
        } else {
            fade_queue.wait(mFadeDuration);
        }
        fade_queue.add_function([this] {
            level_requested = true;
            // The hold goes with the sign when the next level replaces this one, so no frame of
            // play runs in between (no building rises, the clock raises nothing). Without a
            // level to load, the play simply goes on.
            if (level_to_load)
                space().load_level(level_to_load);
            else
                release_hold();
        });
    }
    fade_queue.update();
    sign_queue.update();
}
