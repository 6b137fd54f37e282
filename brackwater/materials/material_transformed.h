#pragma once

#include "materials/material_type.h"

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

class TransformerSM;

// A machine handed out its product; raised to every subscriber.
struct MaterialTransformed : event::Event {
    MaterialTransformed() = default;
    MaterialTransformed(TransformerSM* machine_, core::ObjectPtr material_, MaterialType type_)
        : machine(machine_), material(material_), type(type_)
    {
    }

    TransformerSM* machine = nullptr; // the machine that produced the material
    core::ObjectPtr material;         // the product
    MaterialType type;                // the machine's input type, not the product's
};
