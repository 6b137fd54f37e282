#pragma once

#include "materials/material_placed_transformer.h"
#include "materials/material_transformed.h"
#include "materials/material_type.h"
#include "player/free_movement_state.h"
#include "player/player_input.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/input/button.h>
#include <corvane/space/game.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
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
struct PlayerAtHand {
    core::GameObject* object = nullptr;
    PlayerProperties* properties = nullptr;
    PlayerInput* input = nullptr;
    Player_Pick_Throw* sensor = nullptr;
    FreeMovementState* free_movement = nullptr;
    unsigned pad = 0;

    // The object in the player's hands, or null.
    core::GameObject* carried() const;
    const rtti::Type& inner_state() const;
};

// A game over the main data folder with controllers plugged into all four pads before the
// level starts (the players take pads 0, 1, ... in their order), built from JSON levels of the
// machine fixtures. Message boxes are collected instead of printed.
class MachineScene : public ::testing::Test {
protected:
    // The players settle and every acceptance delay has run out.
    static constexpr std::uint64_t SETTLE_FRAMES = 70;

    void SetUp() override;
    void TearDown() override;

    // Builds the fixture's objects into the main space, initialises them, and lets them settle.
    void load(std::string_view fixture);
    // Builds one object from a JSON object text and initialises it.
    core::GameObject& add_object(const std::string& json_text);
    // A loose material of the type: a pickable box of its own, lying where it is put.
    core::GameObject& spawn_material(MaterialType type, const glm::vec3& position);

    void run_frame();
    void run_frames(std::uint64_t count);
    // Runs frames until the condition holds; the frames run, or limit + 1 when it never did.
    template <class Condition>
    std::uint64_t frames_until(Condition condition, std::uint64_t limit = 1000)
    {
        for (std::uint64_t frame = 1; frame <= limit; ++frame) {
            run_frame();
            if (condition())
                return frame;
        }
        return limit + 1;
    }

    core::GameObject& object(std::string_view name) const;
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

    std::unique_ptr<space::Game> game;
    MachineEvents events;
    event::EventHandler listener;
    std::vector<std::string> message_boxes; // "title: text"
};

} // namespace test
