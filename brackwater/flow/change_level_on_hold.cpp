/*
 * Each frame, update adds held time to timer, pulses the object's scale and sprite colour with a
 * sine of that time, and restores both when the hold ends. Once timer reaches mHoldTime, it asks
 * for the level change and parks timer at REQUESTED, so every later update returns at once.
 * initialize must run first, because the pulse and the restore use rest_scale.
 */
#include "flow/change_level_on_hold.h"

#include "flow/any_controller.h"
#include "flow/level_change_request.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/keyboard.h>

#include <cmath>

RTTI_DEFINE_TYPE(ChangeLevelOnHold, core::Component);
PROPERTY_REGISTER(ChangeLevelOnHold)
{
    property::add_property(ChangeLevelOnHold::PROPERTIES, "mKeys", &ChangeLevelOnHold::mKeys);
    property::add_property(ChangeLevelOnHold::PROPERTIES, "mButton", &ChangeLevelOnHold::mButton);
    property::add_property(ChangeLevelOnHold::PROPERTIES, "mNextLevel", &ChangeLevelOnHold::mNextLevel);
    property::add_property(ChangeLevelOnHold::PROPERTIES, "mHoldTime", &ChangeLevelOnHold::mHoldTime);
    property::add_property(ChangeLevelOnHold::PROPERTIES, "mFadeDuration", &ChangeLevelOnHold::mFadeDuration);
}

void ChangeLevelOnHold::initialize()
{
    rest_scale = owner().transform().scale;
}

bool ChangeLevelOnHold::is_held() const
{
    for (const Key key : mKeys)
        if (input::is_down(key))
            return true;
    return down_on_any_controller(mButton);
}

void ChangeLevelOnHold::update()
{
    if (timer == REQUESTED)
        return;
    auto* sprite = owner().get<Sprite>();
    if (is_held()) {
        timer += Time::dt;
        held = true;
        const float wave = std::sin(10.0f * timer);
        // wave runs from -1 to 1, so the scale swings between 1.0 and 1.4 times rest_scale; at
        // timer ≈ 0.157 s, sin(1.57) ≈ 1 gives 1.4.
        owner().transform().scale = rest_scale * (1.2f + 0.2f * wave);
        if (sprite)
            sprite->set_color(math::Color(2.0f, 2.0f, 2.0f, 1.0f) + math::Color::grey(0.5f, 1.0f) * wave);
    } else {
        // Letting go resets timer, so separate short holds never add up.
        timer = 0.0f;
        if (held) {
            held = false;
            owner().transform().scale = rest_scale;
            if (sprite)
                sprite->set_color(math::Color::white(1.0f));
        }
    }
    // A null mNextLevel never asks, so the pulse goes on for as long as the hold lasts.
    if (timer >= mHoldTime && mNextLevel) {
        request_level_change(space(), mNextLevel, mFadeDuration);
        timer = REQUESTED;
    }
}
