/*
 * Registers FurnaceSM with its base-class properties and three timings, requires a sound emitter
 * on its object, and finds the furnace a state belongs to.
 */
#include "materials/furnace_sm.h"

#include <corvane/audio/sound_emitter.h>

RTTI_DEFINE_TYPE(FurnaceSM, TransformerSM);
REQUIRE_COMPONENT(FurnaceSM, audio::SoundEmitter);
PROPERTY_REGISTER(FurnaceSM)
{
    property::add_base_class<FurnaceSM, TransformerSM>(FurnaceSM::PROPERTIES, "TransformerSM");
    property::add_property(FurnaceSM::PROPERTIES, "mBakingTime", &FurnaceSM::mBakingTime);
    property::add_property(FurnaceSM::PROPERTIES, "mBurnTime", &FurnaceSM::mBurnTime);
    property::add_property(FurnaceSM::PROPERTIES, "mVacateTime", &FurnaceSM::mVacateTime);
}

FurnaceSM* FurnaceSM::of(const SM::State& state)
{
    // Gives null when the state's machine belongs to any other component type; every caller checks
    // for that.
    return dynamic_cast<FurnaceSM*>(state.machine().component());
}
