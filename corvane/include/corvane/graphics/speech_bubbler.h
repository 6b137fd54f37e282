#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

// Shows a recipe in a speech bubble above its object. The engine keeps the program's recipe
// list by address only (it stays in place while the recipes change) and never reads it.
class CORVANE_API SpeechBubbler : public core::Component {
    RTTI_DECLARE_TYPE(SpeechBubbler)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    const void* recipe = nullptr;
};
