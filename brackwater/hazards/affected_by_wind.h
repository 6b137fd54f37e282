#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

class HazardWind;
namespace phy {
class RigidBody;
}

// Lets the level's wind (the first HazardWind of the space) push its object's rigid body,
// less its WindResistance.
class AffectedByWind : public core::Component {
    RTTI_DECLARE_TYPE(AffectedByWind)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    float mWindResistance = 0.0f; // share of the wind kept off: 1 none reaches, 0 all of it

    HazardWind* wind = nullptr; // the wind found at initialize; followed only while wind_object lives

private:
    core::ObjectPtr wind_object;
    phy::RigidBody* body = nullptr;
};
