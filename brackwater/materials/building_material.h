#pragma once

#include "framework/registration.h"
#include "materials/material_type.h"

#include <corvane/core/object_ptr.h>

// A good lying in the scene, carried by a player or held by a machine. Left alone too long,
// it flickers and then destroys its object.
class BuildingMaterial : public core::Component {
    RTTI_DECLARE_TYPE(BuildingMaterial)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Dresses the object's TexturedModel in the look of the type; writers that change the type
    // of a living material call it again.
    void initialize() override;
    void update() override;

    float self_destruct_time = 10.0f; // seconds it may lie before it goes
    float lying_time = 0.0f;          // since it was last let go; not serialised
    bool held = false;                // carried or inside a machine; not serialised
    MaterialType mMaterialType = MaterialType::wood;
    core::ObjectPtr last_holder; // the player who picked it up last; not serialised
    float mFlickDuration = 3.0f;  // seconds of flicker before it goes
    float mFlickFrequency = 2.5f; // flickers per second
};
