/*
 * Tests how a transformer machine takes, holds and releases building materials, how the loom shows
 * its progress, and how the mini-game machines treat a material that nobody carried. The fixture
 * loads the workshop scene and adds a "Plain" machine, which has a box collider and whose only
 * state is a loom wait state. Most tests call take, output, abort_on_attack and show_progress on
 * it directly. They then check the material's collider and rigid body, its transform, its holder
 * links and the transformed event log. Materials come from far_material, which places each one
 * further along a row than the one before.
 */
#include "machine_scene.h"

#include "materials/building_material.h"
#include "materials/loom_sm.h"
#include "materials/transformer_sm.h"
#include "player/pick_able.h"
#include "player/pick_event.h"

#include <corvane/collision/box_collider.h>
#include <corvane/graphics/sprite.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>

#include <limits>
#include <string>

namespace test {
namespace {

class TransformerTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("workshop.json");
        // The machine stands at y 1.5 with a y scale of 3, and the first test derives the held
        // material's height from these two numbers.
        plain_object = &add_object(R"({
            "name": "Plain",
            "transform": {"position": [0, 1.5, 40], "scale": [2, 3, 2], "rotation": [1, 0, 0, 0]},
            "components": [
                {"type": "TransformerSM", "properties": {"States": [{"type": "LoomWaitState"}], "StartState": "LoomWaitState"}},
                {"type": "BoxCollider"}
            ]})");
        plain = plain_object->get<TransformerSM>();
    }

    // A material out of everybody's reach.
    core::GameObject& far_material(MaterialType type)
    {
        // The spawned counter moves each new material 3 units further along x (40, 43, 46, ...),
        // so materials spawned within one test never land on each other.
        return spawn_material(type, {40.0f + 3.0f * static_cast<float>(spawned++), 0.5f, -40.0f});
    }

    // This is true only when the collider and the rigid body are both enabled; a machine that has
    // taken a material has turned both of them off.
    static bool physics_on(const core::GameObject& material)
    {
        return material.get<collision::BoxCollider>()->is_enabled() && material.get<phy::RigidBody>()->is_enabled();
    }

    core::GameObject* plain_object = nullptr;
    TransformerSM* plain = nullptr;
    int spawned = 0;
};

TEST_F(TransformerTest, OnlyTheInputTypeIsTakenAndOnlyIntoAFreeMachine)
{
    EXPECT_EQ(plain->get_current_state(), nullptr) << "a plain machine never starts its states";
    // Each wrong type is refused and left as it was: its physics stay on and it is not marked
    // held.
    for (const MaterialType type : {MaterialType::wood, MaterialType::stone, MaterialType::refined_clay}) {
        SCOPED_TRACE(MaterialType::names()[type]);
        core::GameObject& other = far_material(type);
        EXPECT_FALSE(plain->take(other.self()));
        EXPECT_TRUE(physics_on(other));
        EXPECT_FALSE(other.get<BuildingMaterial>()->held);
    }
    // Ground has no BuildingMaterial, and it is refused as well.
    EXPECT_FALSE(plain->take(object("Ground").self())) << "not a material at all";

    core::GameObject& clay = far_material(MaterialType::clay);
    // The clay is turned first, so the check below shows that take resets the rotation.
    clay.transform().rotation = glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(plain->take(clay.self()));
    EXPECT_EQ(plain->held_material.get(), &clay);
    EXPECT_TRUE(clay.get<BuildingMaterial>()->held);
    EXPECT_FALSE(clay.get<collision::BoxCollider>()->is_enabled());
    EXPECT_FALSE(clay.get<phy::RigidBody>()->is_enabled());
    // A taken material is scaled to a uniform 1.5, and the position check below also relies on
    // that value.
    EXPECT_EQ(clay.transform().scale, glm::vec3(1.5f));
    // (scale y 3 + 1.5) / 2 above the machine's position.
    EXPECT_EQ(clay.transform().position, glm::vec3(0.0f, 1.5f + 2.25f, 40.0f));
    // The rotation goes back to identity (w 1).
    EXPECT_EQ(clay.transform().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // A second clay is refused while the first one is held, and the machine keeps the first one.
    core::GameObject& second = far_material(MaterialType::clay);
    EXPECT_FALSE(plain->take(second.self()));
    EXPECT_TRUE(physics_on(second));
    EXPECT_EQ(plain->held_material.get(), &clay);
}

TEST_F(TransformerTest, AMaterialPushedOnFromAPlayersHandsLeavesThem)
{
    const PlayerAtHand p = player("Player1");
    core::GameObject& clay = far_material(MaterialType::clay);
    // The pick event from the player's sensor puts the clay in Player1's hands before the machine
    // takes it.
    clay.event_handler().handle(PickEvent(p.sensor));
    ASSERT_EQ(p.carried(), &clay);

    // Taking the clay must unhook it from the player: the carrying flag is cleared, the PickAble
    // holder is null, and physics stay off, so the clay is not thrown.
    ASSERT_TRUE(plain->take(clay.self()));
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_EQ(p.carried(), nullptr);
    EXPECT_EQ(clay.get<PickAble>()->holder, nullptr);
    EXPECT_FALSE(physics_on(clay)) << "held by the machine, not thrown";
    // Two frames run so that any leftover carrying would move the clay; it must stay at 1.5 + 2.25
    // = 3.75.
    run_frames(2);
    EXPECT_EQ(clay.transform().position, glm::vec3(0.0f, 3.75f, 40.0f)) << "the sensor no longer moves it";
}

TEST_F(TransformerTest, OutputLooksAgainOnlyWhenTheTypeChanges)
{
    struct Case {
        MaterialType held;
        bool looks_again;
    };
    // Clay turns into refined_clay, so its look is reloaded. Refined clay is already refined_clay,
    // so the Cube model set below must survive.
    for (const Case c : {Case{MaterialType::clay, true}, Case{MaterialType::refined_clay, false}}) {
        SCOPED_TRACE(MaterialType::names()[c.held]);
        core::GameObject& material = far_material(c.held);
        // The model is forced to "Cube" so that a reload shows up as a different key.
        material.get<TexturedModel>()->model() = resource::manager::get<Model>("Cube");
        // The material is put in directly instead of through take, and its physics are switched
        // off as take would do.
        plain->held_material = material.self();
        plain->set_material_physics(false);

        // Nobody plays here: the product is simply released on the machine.
        plain->output();
        EXPECT_EQ(material.get<BuildingMaterial>()->mMaterialType, MaterialType::refined_clay);
        EXPECT_EQ(material.get<TexturedModel>()->model().key() != "Cube", c.looks_again);
        EXPECT_TRUE(physics_on(material));
        EXPECT_FALSE(material.get<BuildingMaterial>()->held);
        EXPECT_FALSE(plain->held_material);
        // In both cases the event reports clay as the type and points at the same object.
        ASSERT_FALSE(events.transformed.empty());
        EXPECT_EQ(events.transformed.back().type, MaterialType::clay);
        EXPECT_EQ(events.transformed.back().material.get(), &material);
    }
}

TEST_F(TransformerTest, TheFeedbackShowsTenthsOfTheProgressAndNeverAnEleventhStep)
{
    auto* loom = object("Loom").get<LoomSM>();
    const Sprite* sprite = loom->feedback->get<Sprite>();
    struct Case {
        float fraction;
        std::uint32_t step;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each case starts from step 3.
    const Case cases[] = {{0.0f, 0},  {0.05f, 0}, {0.1f, 1}, {0.35f, 3}, {0.95f, 9}, {0.999f, 9},
                          {1.0f, 3},  {2.5f, 3},  {-0.5f, 0}, {infinity, 3}, {nan, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // The level is reset to 3 before each case, so a case that leaves the level alone shows up
        // as 3.
        loom->set_feedback_level(3);
        loom->show_progress(c.fraction);
        EXPECT_EQ(loom->feedback_level, c.step);
        // The sprite's texture follows the level, with the key "Feedback_" followed by the step.
        EXPECT_EQ(sprite->texture().key(), "Feedback_" + std::to_string(c.step));
    }
    loom->set_feedback_level(3);
    // Setting the level to 10 is ignored.
    loom->set_feedback_level(10);
    EXPECT_EQ(loom->feedback_level, 3u) << "there is no step 10";
}

TEST_F(TransformerTest, NoAttackWithoutALockedPlayer)
{
    const core::ObjectPtr clay = far_material(MaterialType::clay).self();
    ASSERT_TRUE(plain->take(clay));
    // With no locked player, abort_on_attack returns false and the material stays held.
    EXPECT_FALSE(plain->abort_on_attack());
    EXPECT_EQ(plain->held_material, clay);

    const PlayerAtHand p = player("Player1");
    // The player is locked by assigning its properties directly.
    plain->player = p.properties;
    run_frame();
    EXPECT_FALSE(plain->abort_on_attack()) << "no attack press this frame";
    // An X tap followed by one frame makes abort_on_attack return true and empties held_material.
    input::testing::tap_button(p.pad, Button::X);
    run_frame();
    EXPECT_TRUE(plain->abort_on_attack());
    EXPECT_FALSE(plain->held_material);
    // The clay's pointer reads empty only after one more frame.
    run_frame();
    EXPECT_FALSE(clay);
}

TEST_F(TransformerTest, TheMiniGameMachinesLeaveAMaterialNobodyCarriedWhereItLies)
{
    // An earthquake's material has no last holder: nobody to lock at the game, nobody to hand
    // the product to. It is not taken, and the machine stays free for the next player.
    struct Case {
        const char* machine;
        MaterialType input;
    };
    // Each machine is paired with the raw input it accepts.
    for (const Case c : {Case{"Loom", MaterialType::wood}, Case{"RockCutter", MaterialType::stone},
                         Case{"WorkBench", MaterialType::wood}}) {
        SCOPED_TRACE(c.machine);
        core::GameObject& machine_object = object(c.machine);
        auto* machine = machine_object.get_derived_from<TransformerSM>();
        const SM::State* waiting = machine->get_current_state();
        // The material is spawned 2.3 above the machine and falls onto it; ten frames give it time
        // to land.
        spawn_material(c.input, machine_object.transform().position + glm::vec3(0.0f, 2.3f, 0.0f));
        run_frames(10);
        // The material is not taken, and the state stays the waiting state.
        EXPECT_FALSE(machine->held_material);
        EXPECT_EQ(machine->get_current_state(), waiting);

        const PlayerAtHand p = player("Player1");
        // A player who brings the same input is locked within 30 frames, which shows that the
        // machine stayed free.
        bring(p, machine_object, c.input);
        EXPECT_LE(frames_until([&] { return machine->player == p.properties; }, 30), 30u);
        // X ends the game, so the next case starts with a free player.
        press(p, Button::X);
        run_frames(70); // the workbench gives acting back a second later
    }
}

} // namespace
} // namespace test
