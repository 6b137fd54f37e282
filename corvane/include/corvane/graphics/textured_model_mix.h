#pragma once

#include <corvane/graphics/textured_model.h>

// A textured model with a blend value between its texture (0) and its highlight look (1).
class CORVANE_API TexturedModelMix : public TexturedModel {
    RTTI_DECLARE_TYPE(TexturedModelMix)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Written in place (the bomb blinks with it).
    float& mix() { return mMix; }
    float mix() const { return mMix; }

public: // properties, read and written by level data
    float mMix = 0.0f;
};
