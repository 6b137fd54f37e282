#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <lintel/math/color.h>

#include <string>
#include <vector>

// One recolouring rule: every object of a name gets the base colour times random factors,
// and optionally another shader program.
struct ColorProperties {
    std::string objects_to_change;
    math::Color color_to_change;
    float random_min = 1.0f;
    float random_max = 1.0f;
    bool componentwise_change = true; // one factor per channel, or one for the whole colour
    resource::Interface<Program> program_to_use; // empty leaves the objects' program
    PROPERTY_KEY_TABLE("objects_to_change, color_to_change, random_min, random_max, componentwise_change, "
                       "program_to_use",
                       objects_to_change, color_to_change, random_min, random_max, componentwise_change,
                       program_to_use);
};

// Recolours the textured models of named objects once, at initialize, rule by rule; a later
// rule for the same objects overrides an earlier one.
class colorchange : public core::Component {
    RTTI_DECLARE_TYPE(colorchange)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;

    std::vector<ColorProperties> Change_of_colors;
};
