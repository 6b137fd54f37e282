/*
 * Registers WorkBenchSM for type lookup and serialisation, requiring a SoundEmitter, with only
 * TransformerSM's properties.
 */
#include "materials/work_bench_sm.h"

#include <corvane/audio/sound_emitter.h>

RTTI_DEFINE_TYPE(WorkBenchSM, TransformerSM);
REQUIRE_COMPONENT(WorkBenchSM, audio::SoundEmitter);
PROPERTY_REGISTER(WorkBenchSM)
{
    property::add_base_class<WorkBenchSM, TransformerSM>(WorkBenchSM::PROPERTIES, "TransformerSM");
}
