/*
 * Drives the shrinking ring of the rock cutter's mini-game. States reach this machine through of,
 * which gives null when a state runs in another kind of machine.
 */
#include "materials/rock_cutter_sm.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>

RTTI_DEFINE_TYPE(RockCutterSM, TransformerSM);
REQUIRE_COMPONENT(RockCutterSM, audio::SoundEmitter);
PROPERTY_REGISTER(RockCutterSM)
{
    property::add_base_class<RockCutterSM, TransformerSM>(RockCutterSM::PROPERTIES, "TransformerSM");
}

RockCutterSM* RockCutterSM::of(const SM::State& state)
{
    return dynamic_cast<RockCutterSM*>(state.machine().component());
}

void RockCutterSM::initialize()
{
    start_machine();
    torus = owner().find_child_by_name(TORUS_NAME);
    if (torus) {
        // For example, an authored scale of 0.5 gives a start scale of 1.5 on each axis.
        torus_start_scale = torus->transform().scale * TORUS_START_FACTOR;
        // Unseen until a game starts.
        torus->transform().scale = glm::vec3(0.0f);
    }
}

void RockCutterSM::shrink_torus(const float& period)
{
    if (!torus)
        return;
    // Each frame removes dt times start.x over period. With a start of 1.5 and a period of 2, that
    // is 0.75 per second, reaching zero after the period.
    const float scale = torus->transform().scale.x - Time::dt * (torus_start_scale.x / period);
    torus->transform().scale = glm::vec3(scale);
}

void RockCutterSM::reset_torus()
{
    if (torus)
        torus->transform().scale = torus_start_scale;
}
