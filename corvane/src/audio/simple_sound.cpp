/*
 * Registers the SimpleSound component type under Component and exposes its mSound field to the
 * property system.
 */
#include <corvane/audio/simple_sound.h>

#include <corvane/property/property.h>

const rtti::Type audio::SimpleSound::TYPE{"SimpleSound", rtti::Type::Tag<audio::SimpleSound>{},
                                          &core::Component::TYPE};

PROPERTY_REGISTER(audio::SimpleSound)
{
    property::add_property(audio::SimpleSound::PROPERTIES, "mSound", &audio::SimpleSound::mSound);
}
