#pragma once

#include "tests/support/scene.h"

#include "materials/material_placed_transformer.h"
#include "materials/material_transformed.h"
#include "materials/material_type.h"

#include <corvane/event/event_handler.h>
#include <corvane/input/button.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

class Building;

namespace test {

// What the machines raised, as every subscriber sees it.
struct MachineEvents {
    struct Raised {
        TransformerSM* machine;
        core::ObjectPtr material;
        MaterialType type;
    };
    void on_transformed(const MaterialTransformed& event);
    void on_placed(const MaterialPlacedTransformer& event);

    std::vector<Raised> transformed;
    std::vector<Raised> placed;
};

// One player as the machines reach it, on the controller pad of its number.
struct PlayerAtHand : PlayerParts {
    unsigned pad = 0;
};

// The shared scene over the machine fixtures, with controllers plugged into all four pads
// before the level starts (the players take pads 0, 1, ... in their order). Message boxes are
// collected instead of printed.
class MachineScene : public Scene {
protected:
    // The players settle and every acceptance delay has run out.
    static constexpr std::uint64_t SETTLE_FRAMES = 70;

    MachineScene() : Scene("machines") {}

    void SetUp() override;
    void prepare_globals() override;

    // Builds the fixture's objects into the main space, initialises them, and lets them settle.
    void load(std::string_view fixture);
    // A loose material of the type: a pickable box of its own, lying where it is put.
    core::GameObject& spawn_material(MaterialType type, const glm::vec3& position);

    PlayerAtHand player(std::string_view name) const;

    // Presses a button for one frame and runs that frame.
    void press(const PlayerAtHand& who, Button button);
    void set_stick(const PlayerAtHand& who, const glm::vec2& tilt);
    // Moves the player (facing +z, at rest) so that it stands at the position.
    void teleport(const PlayerAtHand& who, const glm::vec3& position);
    // The player stands 3 units before the machine (facing it along +z), picks the material
    // up from the ground and throws it at the machine.
    void bring(const PlayerAtHand& who, core::GameObject& machine, MaterialType type);
    // The player walks the carried product into the house, which takes it or not.
    void deliver_to_house(const PlayerAtHand& who);
    // The house asks for one material of this type.
    Building& house_wanting(MaterialType type);

    MachineEvents events;
    event::EventHandler listener;
};

} // namespace test
