/*
 * Event naming the generator, the new material and its type; default construction leaves a null
 * generator and the wood type.
 */
#pragma once

#include "materials/material_type.h"

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

class MaterialGenerator;

// A generator made a material; raised to every subscriber.
struct MaterialGenerated : event::Event {
    MaterialGenerated() = default;
    MaterialGenerated(MaterialGenerator* generator_, core::ObjectPtr material_, MaterialType type_)
        : generator(generator_), material(material_), type(type_)
    {
    }

    MaterialGenerator* generator = nullptr;
    core::ObjectPtr material;
    MaterialType type = MaterialType::wood;
};
