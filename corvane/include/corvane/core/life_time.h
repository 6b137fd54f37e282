#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

namespace core {

// Destroys its object after a number of seconds of running play; one-shot effects carry it so
// the bursts the game spawns do not pile up. Paused play does not count.
class CORVANE_API LifeTime : public Component {
    RTTI_DECLARE_TYPE(LifeTime)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;

    float remaining() const { return mSeconds - mElapsed; }

public: // properties, read and written by level data
    float mSeconds = 1.0f;

private:
    float mElapsed = 0.0f;
};

} // namespace core
