#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

// The free-look controller of a camera object. Headless there is nobody to steer it; the game
// only switches it on and off.
class CORVANE_API DirectionalController : public core::Component {
    RTTI_DECLARE_TYPE(DirectionalController)
    PROPERTY_DECLARE_SERIALIZABLE()
};
