/*
 * Registers the SoundEmitter component type under Component and exposes its mPositional flag to
 * the property system.
 */
#include <corvane/audio/sound_emitter.h>

#include <corvane/property/property.h>

const rtti::Type audio::SoundEmitter::TYPE{"SoundEmitter", rtti::Type::Tag<audio::SoundEmitter>{},
                                           &core::Component::TYPE};

PROPERTY_REGISTER(audio::SoundEmitter)
{
    property::add_property(audio::SoundEmitter::PROPERTIES, "mPositional", &audio::SoundEmitter::mPositional);
}
