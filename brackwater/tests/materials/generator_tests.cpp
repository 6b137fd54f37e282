/*
 * Tests the MaterialGenerator loaded from generator.json. The tests cover which pick offers give a
 * material and where it appears. They also cover how a bomb or a near explosion switches the
 * generator off for its deactivation time, with a tint, a particle burst and smoke. The last test
 * shows that a carried bomb destroyed at a generator leaves its carrier free. offer_pick hands a
 * PickEvent from Player1's sensor straight to the generator's owner, while other tests go through
 * key input.
 */
#include "materials_scene.h"

#include "items/explosion.h"
#include "materials/material_generated.h"
#include "materials/material_generator.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/event/dispatcher.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/input/testing.h>

#include <string>

namespace test {
namespace {

// Player1 faces a stone generator whose material archetype is wood.
class GeneratorTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("generator.json");
        generator = &component<MaterialGenerator>("StoneGenerator");
        properties = &component<PlayerProperties>("Player1");
        sensor = object("Player1").find_child_by_name("picksensor")->get<Player_Pick_Throw>();
        run_frames(2);
    }

    // The event is handled during this call, so results can be checked without running a frame.
    void offer_pick() { generator->owner().event_handler().handle(PickEvent(sensor)); }
    const math::Color& generator_color() const { return generator->owner().get<TexturedModel>()->color(); }
    // This dereferences continuous_emitter, so it is only used once the generator has set that
    // emitter.
    ParticleEmitter& smoke() const { return *generator->continuous_emitter; }

    MaterialGenerator* generator = nullptr;
    PlayerProperties* properties = nullptr;
    Player_Pick_Throw* sensor = nullptr;
    EventLog<MaterialGenerated> generated;
};

TEST_F(GeneratorTest, OnlyAFreeActivePlayerGetsAMaterial)
{
    struct Case {
        const char* name;
        bool carrying, can_act, thrown, off;
        bool gets_material;
    };
    const Case cases[] = {
        {"free hands", false, true, false, false, true},
        {"already carrying", true, true, false, false, false},
        {"may not act", false, false, false, false, false},
        {"threw this frame", false, true, true, false, false},
        {"generator off", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One condition per case is set away from the free, able default. The rest are restored at
        // the end of the loop, so the cases do not affect each other.
        properties->carrying = c.carrying;
        properties->can_act = c.can_act;
        sensor->thrown_this_frame = c.thrown;
        const float saved_time = generator->deactivated_time;
        if (c.off)
            generator->deactivated_time = 0.0f;
        const std::size_t before = generated.count();

        offer_pick();
        EXPECT_EQ(generated.count() - before, c.gets_material ? 1u : 0u);
        if (c.gets_material) {
            const core::ObjectPtr material = sensor->carried_object();
            // The offer is passed on to the new material, so the sensor ends up carrying it.
            ASSERT_TRUE(material) << "the offer goes on to the new material";
            EXPECT_EQ(material, generated.events.back().material);
            EXPECT_EQ(generated.events.back().generator, generator);
            // The type follows the generator, not the wood archetype the material was made from.
            EXPECT_EQ(generated.events.back().type, MaterialType::stone);
            EXPECT_EQ(material->get<BuildingMaterial>()->mMaterialType, MaterialType::stone);
            EXPECT_EQ(material->get<TexturedModel>()->model().key(), "Raw_Rock") << "the look follows the type";
            // The material is dropped and destroyed, so the next case starts with empty hands.
            sensor->drop();
            material->destroy();
        }
        properties->carrying = false;
        properties->can_act = true;
        sensor->thrown_this_frame = false;
        generator->deactivated_time = saved_time;
    }
}

TEST_F(GeneratorTest, AMaterialAppearsOnTopOfTheGenerator)
{
    const core::ObjectPtr material = generator->generate();
    ASSERT_TRUE(material);
    // The generator is at (2, 0.5, 0), so the material appears 0.5 higher, scaled to 1.5.
    EXPECT_EQ(material->transform().position, glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(material->transform().scale, glm::vec3(1.5f));
    EXPECT_EQ(generated.count(), 1u);
}

TEST_F(GeneratorTest, ABombSwitchesItOffForItsDeactivationTime)
{
    const math::Color own = generator_color();
    const core::ObjectPtr bomb = spawn("Bomb", generator->owner().transform().position);
    // One frame switches the generator off, tints it to red 0.3 and spawns a 25-particle burst,
    // but the bomb itself survives until the next update.
    run_frame();
    EXPECT_FALSE(generator->is_active());
    EXPECT_TRUE(bomb) << "destroyed on the generator's next update";
    EXPECT_FLOAT_EQ(generator_color().r, 0.3f) << "tinted";
    const core::ObjectPtr burst = space().find_object("GeneratorSwitchOff");
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->get<ParticleEmitter>()->burst_particles(), 25u);
    run_frame();
    EXPECT_FALSE(bomb) << "even with its fuse still running";
    EXPECT_TRUE(smoke().is_playing());

    offer_pick();
    EXPECT_EQ(generated.count(), 0u);

    // A second bomb while it is off is left alone.
    const core::ObjectPtr second = spawn("Bomb", generator->owner().transform().position);
    // Three frames show that a second bomb is not taken while the generator is off.
    run_frames(3);
    EXPECT_TRUE(second);
    second->destroy();

    // The 2 and 3 are the frames already run since the bomb landed. Roughly 300 frames is the 5 s
    // switch-off time at 60 frames a second.
    const std::uint64_t frames = 2 + 3 + frames_until([&] { return generator->is_active(); }, 400);
    EXPECT_NEAR(static_cast<double>(frames), 300.0, 1.0) << "5 s plus up to one frame";
    // On the frame the generator comes back the smoke is still playing. It stops on the following
    // update.
    EXPECT_TRUE(smoke().is_playing()) << "stopped on the next update";
    run_frame();
    EXPECT_FALSE(smoke().is_playing());
    EXPECT_EQ(generator_color().r, own.r);
    offer_pick();
    EXPECT_EQ(generated.count(), 1u);
}

TEST_F(GeneratorTest, AGeneratorWithoutDeactivationTimeComesBackAtOnce)
{
    // With no deactivation time, the generator is back after the frames that take the bomb and
    // clear the tint.
    generator->mDeactivationTime = 0.0f;
    spawn("Bomb", generator->owner().transform().position);
    run_frames(2);
    EXPECT_TRUE(generator->is_active());
    // 0.8 is the generator's untinted red here.
    EXPECT_EQ(generator_color().r, 0.8f) << "the tint is gone on the next update";
    offer_pick();
    EXPECT_EQ(generated.count(), 1u);
}

TEST_F(GeneratorTest, AnExplosionReachesARectangleInTheGroundPlane)
{
    struct Case {
        glm::vec3 offset; // from the generator at (2, 0.5, 0), scale 1
        float radius;
        bool switches_off;
    };
    // The reach is |dx| and |dz| each at most radius + scale, so 6 counts and 6.01 does not. At
    // the corner (6, 6) the distance is about 8.49, beyond a circle of 6, yet it still switches
    // the generator off.
    const Case cases[] = {
        {{6.0f, 0.0f, 0.0f}, 5.0f, true}, // radius plus the full scale, bound included
        {{6.01f, 0.0f, 0.0f}, 5.0f, false},
        {{0.0f, 0.0f, -6.0f}, 5.0f, true},
        {{0.0f, 0.0f, 6.01f}, 5.0f, false},
        {{6.0f, 0.0f, 6.0f}, 5.0f, true}, // a corner of the rectangle, beyond a circle
        {{0.0f, 100.0f, 0.0f}, 5.0f, true}, // height is not compared
        {{1.0f, 0.0f, 0.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        // Setting deactivated_time one second past mDeactivationTime makes the generator active
        // before each case.
        generator->deactivated_time = generator->mDeactivationTime + 1.0f;
        event::dispatcher::dispatch(Explosion(glm::vec3(2.0f, 0.5f, 0.0f) + c.offset, 40.0f, c.radius, nullptr));
        // The state is read straight after dispatch, with no frame run, because the generator
        // handles the explosion during the dispatch.
        EXPECT_EQ(!generator->is_active(), c.switches_off)
            << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
    }
}

TEST_F(GeneratorTest, ACarriedBombDestroyedAtAGeneratorLeavesItsCarrierFreeToPickAgain)
{
    // Away from the generator, Player1 picks up a bomb.
    core::GameObject& player = object("Player1");
    // The player stands at z = -6 facing the bomb, well outside the generator's reach.
    player.transform().position = {0.0f, 1.0f, -6.0f};
    const core::ObjectPtr bomb = spawn("Bomb", {1.0f, 0.5f, -6.0f});
    run_frame();
    input::testing::tap_key(Key::SPACE);
    ASSERT_LE(frames_until([&] { return properties->carrying; }, 5), 5u);
    ASSERT_EQ(sensor->carried_object(), bomb);
    run_frame();

    // The generator comes to the bomb in the player's hands.
    generator->owner().transform().position = bomb->transform().position;
    ASSERT_LE(frames_until([&] { return !bomb; }, 5), 5u);
    EXPECT_FALSE(properties->carrying);
    EXPECT_FALSE(sensor->carried_object());
    // The carrier's state must be cleared with the bomb: carrying is false, no object is held and
    // no body remains.
    EXPECT_EQ(sensor->carried_body, nullptr);

    generator->owner().transform().position = {2.0f, 0.5f, 0.0f};
    // A clay material is put where the bomb was. Picking it up proves the player can carry again.
    const core::ObjectPtr material = spawn_material(MaterialType::clay, {1.0f, 0.5f, -6.0f});
    input::testing::tap_key(Key::SPACE);
    ASSERT_LE(frames_until([&] { return properties->carrying; }, 5), 5u);
    EXPECT_EQ(sensor->carried_object(), material);
}

} // namespace
} // namespace test
