#pragma once

#include "materials/material_type.h"

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

class TransformerSM;

// A machine took a material in; raised to every subscriber (by the furnace).
struct MaterialPlacedTransformer : event::Event {
    MaterialPlacedTransformer() = default;
    MaterialPlacedTransformer(TransformerSM* machine_, core::ObjectPtr material_, MaterialType type_)
        : machine(machine_), material(material_), type(type_)
    {
    }

    TransformerSM* machine = nullptr; // the machine that took the material
    core::ObjectPtr material;         // the material taken
    MaterialType type;                // the machine's input type
};
