/*
 * Registers LoomSM with TransformerSM's properties and requires a sound emitter on its object.
 */
#include "materials/loom_sm.h"

#include <corvane/audio/sound_emitter.h>

RTTI_DEFINE_TYPE(LoomSM, TransformerSM);
REQUIRE_COMPONENT(LoomSM, audio::SoundEmitter);
PROPERTY_REGISTER(LoomSM)
{
    property::add_base_class<LoomSM, TransformerSM>(LoomSM::PROPERTIES, "TransformerSM");
}
