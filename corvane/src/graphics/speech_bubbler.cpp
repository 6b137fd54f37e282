#include <corvane/graphics/speech_bubbler.h>

#include <corvane/property/property.h>

RTTI_DEFINE_TYPE(SpeechBubbler, core::Component);

// No data of its own: the recipe comes from the program at run time.
constinit property::PropertyVector SpeechBubbler::PROPERTIES;
