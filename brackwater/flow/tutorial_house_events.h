#pragma once

#include "materials/material_type.h"

#include <corvane/event/event.h>

class TutorialBuilding;

// What a tutorial house raises to every subscriber; the sign boards and arrows follow them.

// The house took a material that its recipe asked for.
struct TutorialHousePlacedMaterial : event::Event {
    TutorialHousePlacedMaterial() = default;
    TutorialHousePlacedMaterial(TutorialBuilding* house_, MaterialType type_) : house(house_), type(type_) {}

    TutorialBuilding* house = nullptr;
    MaterialType type = MaterialType::wood;
};

// The house changed level: it rose to level 2, or a bomb raised it from 0 to 1.
struct TutorialHouseLevelUp : event::Event {
    TutorialHouseLevelUp() = default;
    explicit TutorialHouseLevelUp(TutorialBuilding* house_) : house(house_) {}

    TutorialBuilding* house = nullptr;
};

// The house reached its last level.
struct TutorialHouseFinished : event::Event {
    TutorialHouseFinished() = default;
    explicit TutorialHouseFinished(TutorialBuilding* house_) : house(house_) {}

    TutorialBuilding* house = nullptr;
};

// A bomb hit the house at level 0 (raised after its TutorialHouseLevelUp).
struct TutorialHouseBombed : event::Event {
    TutorialHouseBombed() = default;
    explicit TutorialHouseBombed(TutorialBuilding* house_) : house(house_) {}

    TutorialBuilding* house = nullptr;
};
