/*
 * Each frame takes the strongest pull of this side's trigger across all controller indices. It
 * colours the sprite grey at mSaturated when that pull is above the threshold, and at mOriginal
 * otherwise, with alpha 1.
 */
#include "flow/saturate_trigger.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/controller.h>

#include <algorithm>

RTTI_DEFINE_TYPE(SaturateTrigger, core::Component);
PROPERTY_REGISTER(SaturateTrigger)
{
    property::add_property(SaturateTrigger::PROPERTIES, "mSide", &SaturateTrigger::mSide);
    property::add_property(SaturateTrigger::PROPERTIES, "mOriginal", &SaturateTrigger::mOriginal);
    property::add_property(SaturateTrigger::PROPERTIES, "mSaturated", &SaturateTrigger::mSaturated);
}

void SaturateTrigger::update()
{
    float pull = 0.0f;
    for (unsigned c = 0; c < input::controller::max_controllers; ++c)
        pull = std::max(pull, mSide == Side::right ? input::controller::right_trigger(c)
                                                   : input::controller::left_trigger(c));
    // With the defaults, a pull of 0.9 gives grey 2, while a pull of exactly 0.8 keeps grey 1,
    // since the test is strict.
    const float grey = pull > TRIGGER_THRESHOLD ? mSaturated : mOriginal;
    if (auto* sprite = owner().get<Sprite>())
        sprite->set_color(math::Color(grey, grey, grey, 1.0f));
}
