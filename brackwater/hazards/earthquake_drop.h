#pragma once

namespace space {
class Space;
}
class Building;

// What an earthquake does to a building: up to `count` delivered materials leave its recipe
// (Recipe::take_delivered) and fall out as loose materials of the archetype "Material" at the
// building's safe spot, each dressed in the look of its type. Without that archetype (reported
// once) nothing is taken, so nothing is lost.
void drop_delivered_materials(space::Space& space, Building& building, unsigned count);
