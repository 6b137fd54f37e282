/*
 * Tests the furnace in the workshop fixture, frame by frame. A material thrown into the furnace
 * moves from the cook state to the ready state and then to the wait state. The tests check the
 * placed and transformed events, the feedback textures and colours, the sounds, the clay's
 * visibility, and the spark and smoke objects spawned in the scene. SetUp caches the player, the
 * furnace object and its FurnaceSM once. Each helper reads the current state and compares it with
 * a state's TYPE. The pure FurnaceReadyState functions are checked against tables first, and then
 * against what the running furnace writes.
 */
#include "machine_scene.h"

#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/furnace_cook_state.h"
#include "materials/furnace_ready_state.h"
#include "materials/furnace_sm.h"
#include "materials/furnace_wait_state.h"
#include "player/player_pick_throw.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/renderable.h>
#include <corvane/graphics/sprite.h>
#include <corvane/space/space.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {
namespace {

class FurnaceTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("workshop.json");
        p = player("Player1");
        furnace_object = &object("Furnace");
        // The FurnaceSM pointer comes from a component of a scene object. It stays valid only
        // while the loaded scene keeps that object.
        furnace = furnace_object->get<FurnaceSM>();
    }

    // States are told apart by the address of their static TYPE object, so every check compares
    // &state() with &SomeState::TYPE.
    const rtti::Type& state() const { return furnace->get_current_state()->type(); }
    std::string feedback_texture() const { return furnace->feedback->get<Sprite>()->texture().key(); }
    const math::Color& feedback_color() const { return furnace->feedback->get<Sprite>()->color(); }

    // Brings clay and waits until it is cooked.
    core::ObjectPtr cook_clay()
    {
        bring(p, *furnace_object, MaterialType::clay);
        // Each check passes only if frames_until reports no more than its limit of frames. Because
        // the checks use EXPECT, a timeout is recorded but the helper still returns the clay.
        EXPECT_LE(frames_until([&] { return &state() == &FurnaceCookState::TYPE; }, 30), 30u);
        // The clay is read during cooking, and the ready state keeps holding the same object, so
        // the caller gets the product that can later be taken or burnt.
        const core::ObjectPtr clay = furnace->held_material;
        EXPECT_LE(frames_until([&] { return &state() == &FurnaceReadyState::TYPE; }, 120), 120u);
        return clay;
    }

    // The player's sensor touches the furnace's front.
    void step_up_to_furnace()
    {
        const glm::vec3 at = furnace_object->transform().position;
        // This spot is 2.8 units in front of the furnace on its -z side, 0.2 nearer than the spot
        // bring uses. The run frame lets the sensor register the new contact before the next
        // press.
        teleport(p, {at.x, 1.0f, at.z - 2.8f});
        run_frame();
    }

    // The pointers are raw. Any later frame may destroy the objects, so each test calls this again
    // after running frames instead of keeping the result.
    std::vector<core::GameObject*> objects_named(std::string_view name) const
    {
        std::vector<core::GameObject*> found;
        for (const core::ObjectPtr& object : game->main_space().find_all(name))
            found.push_back(object.get());
        return found;
    }

    PlayerAtHand p;
    core::GameObject* furnace_object = nullptr;
    FurnaceSM* furnace = nullptr;
};

TEST_F(FurnaceTest, ClayIsCookedTakenFromTheFurnaceAndAcceptedByTheHouse)
{
    Building& house = house_wanting(MaterialType::refined_clay);
    bring(p, *furnace_object, MaterialType::clay);
    ASSERT_LE(frames_until([&] { return &state() == &FurnaceCookState::TYPE; }, 30), 30u);
    const core::ObjectPtr clay = furnace->held_material;
    ASSERT_TRUE(clay);
    EXPECT_FALSE(p.properties->carrying);
    // Exactly one placed event is allowed. A second event would mean the throw was reported twice.
    ASSERT_EQ(events.placed.size(), 1u);
    EXPECT_EQ(events.placed[0].machine, furnace);
    EXPECT_EQ(events.placed[0].material, clay);
    EXPECT_EQ(events.placed[0].type, MaterialType::clay);
    // The clay is hidden while it cooks and becomes visible again when the player takes it.
    EXPECT_FALSE(clay->get_derived_from<Renderable>()->is_visible()) << "cooking hides the clay";

    // Cooking: the feedback fills a step every 0.15 s, then the clay turns refined.
    std::vector<std::string> steps{feedback_texture()};
    // The texture is sampled on every frame, and only changes are recorded. The steps list
    // therefore holds each distinct texture once, in order, until the ready state begins.
    frames_until([&] {
        if (steps.back() != feedback_texture())
            steps.push_back(feedback_texture());
        return &state() == &FurnaceReadyState::TYPE;
    });
    // The ten textures run from Feedback_0 to Feedback_9 with no step skipped or repeated.
    EXPECT_EQ(steps, (std::vector<std::string>{"Feedback_0", "Feedback_1", "Feedback_2", "Feedback_3", "Feedback_4",
                                               "Feedback_5", "Feedback_6", "Feedback_7", "Feedback_8",
                                               "Feedback_9"}))
        << "a full bar stays on the last step";
    EXPECT_EQ(clay->get<BuildingMaterial>()->mMaterialType, MaterialType::refined_clay);
    // Only the latest sound is checked, so earlier sounds from cooking do not matter here.
    EXPECT_EQ(furnace->sound_emitter->history().back().sound.key(), "MachineFinished");
    // Finishing the cook raises no transformed event. That event waits until the product leaves
    // the furnace.
    EXPECT_TRUE(events.transformed.empty());

    step_up_to_furnace();
    press(p, Button::A);
    EXPECT_EQ(p.carried(), clay.get());
    EXPECT_TRUE(clay->get_derived_from<Renderable>()->is_visible());
    ASSERT_EQ(events.transformed.size(), 1u);
    EXPECT_EQ(events.transformed[0].machine, furnace);
    EXPECT_EQ(events.transformed[0].material, clay);
    // The material is already refined_clay, but the event carries the clay type that went in.
    EXPECT_EQ(events.transformed[0].type, MaterialType::clay) << "the event names the input type";
    EXPECT_EQ(&state(), &FurnaceWaitState::TYPE);
    // Once the product is taken, the furnace holds nothing and waits for the next material.
    EXPECT_FALSE(furnace->held_material);

    deliver_to_house(p);
    // An ObjectPtr that reads false shows its object was destroyed.
    EXPECT_FALSE(clay) << "the house took the product";
    EXPECT_EQ(house.level, 1);
    // These 120 frames reach past the ready state's 2 s burn, so a burn would have spawned sparks
    // by now.
    run_frames(120);
    EXPECT_TRUE(objects_named("FurnaceSparks").empty()) << "a product taken in time leaves no sparks";
}

TEST_F(FurnaceTest, AnUncollectedProductBurnsInTwoHundredSparks)
{
    // This test uses the 2 s burn time; the burn clock table further below also uses 2.
    const core::ObjectPtr clay = cook_clay();
    ASSERT_EQ(objects_named("FurnaceSmoke").size(), 1u);
    // The count starts at the first frame of the ready state. Two frame counts around the 2 s mark
    // are accepted.
    const std::uint64_t frames = frames_until([&] { return &state() == &FurnaceWaitState::TYPE; });
    // The burn comes on the first update at which 2 s have run.
    EXPECT_GE(frames, 121u);
    EXPECT_LE(frames, 122u);
    // One more frame is run before the clay and the sparks are checked.
    run_frame();
    EXPECT_FALSE(clay);
    const std::vector<core::GameObject*> sparks = objects_named("FurnaceSparks");
    ASSERT_EQ(sparks.size(), 1u);
    // The burst size must equal the public constant SPARK_PARTICLES and no other value.
    EXPECT_EQ(sparks[0]->get<ParticleEmitter>()->burst_particles(), FurnaceReadyState::SPARK_PARTICLES);
    // A burnt product is never reported as transformed.
    EXPECT_TRUE(events.transformed.empty());

    // The smoke stops at once and goes when its last particle has died out (1.2 + 0.4 s).
    ASSERT_EQ(objects_named("FurnaceSmoke").size(), 1u);
    EXPECT_FALSE(objects_named("FurnaceSmoke")[0]->get<ParticleEmitter>()->is_playing());
    // These 100 frames are meant to cover the smoke's 1.2 s plus its particles' 0.4 s lifetime.
    run_frames(100);
    EXPECT_TRUE(objects_named("FurnaceSmoke").empty());
}

TEST_F(FurnaceTest, TheWarningColourAndTheSmokeFollowTheBurnClock)
{
    struct Case {
        float t;
        math::Color warning;
        int smoke_count;
        float smoke_shade;
    };
    // Burn time 2: green to yellow over the first second, yellow to red over the second.
    const Case cases[] = {
        {0.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 1, 1.0f},   {0.5f, {0.5f, 1.0f, 0.0f, 1.0f}, 4, 0.75f},
        {1.0f, {1.0f, 1.0f, 0.0f, 1.0f}, 8, 0.5f},   {1.5f, {1.0f, 0.5f, 0.0f, 1.0f}, 11, 0.25f},
        {1.99f, {1.0f, 0.01f, 0.0f, 1.0f}, 14, 0.005f}, {2.0f, {1.0f, 0.0f, 0.0f, 1.0f}, 15, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Each case calls the static functions directly with a burn time of 2, without a running
        // furnace.
        const math::Color warning = FurnaceReadyState::warning_color(c.t, 2.0f);
        EXPECT_NEAR(warning.r, c.warning.r, 1e-5f);
        EXPECT_NEAR(warning.g, c.warning.g, 1e-5f);
        EXPECT_FLOAT_EQ(warning.b, 0.0f);
        EXPECT_FLOAT_EQ(warning.a, 1.0f);
        EXPECT_EQ(FurnaceReadyState::smoke_particle_count(c.t, 2.0f), c.smoke_count);
        const math::Color shade = FurnaceReadyState::smoke_color(c.t, 2.0f);
        EXPECT_NEAR(shade.r, c.smoke_shade, 1e-5f);
        EXPECT_NEAR(shade.g, c.smoke_shade, 1e-5f);
        EXPECT_FLOAT_EQ(shade.a, 1.0f);
    }
    // A burn time of 0 burns at once; no count is made from a division by zero.
    EXPECT_EQ(FurnaceReadyState::smoke_particle_count(0.0f, 0.0f), 15);

    // The furnace writes them: one second into the wait the product shows yellow and the
    // smoke is mid-grey with 8 particles.
    cook_clay();
    // Sixty-two frames into the wait come close to the 1 s mark. The tolerances of 0.02 and 0.01
    // allow for the frame not landing on exactly 1 s.
    run_frames(62);
    EXPECT_NEAR(feedback_color().r, 1.0f, 0.02f);
    EXPECT_NEAR(feedback_color().g, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(feedback_color().b, 0.0f);
    const ParticleEmitter* smoke = furnace->get_state<FurnaceReadyState>()->smoke->get<ParticleEmitter>();
    EXPECT_EQ(smoke->particle_count(), 8);
    EXPECT_NEAR(smoke->start_color().r, 0.5f, 0.01f);
    // The smoke has the same start and end colours and stays opaque, so its particles do not fade
    // within their lifetime.
    EXPECT_FLOAT_EQ(smoke->end_color().r, smoke->start_color().r);
    EXPECT_FLOAT_EQ(smoke->end_color().a, 1.0f);
}

// The burn times of 1e-39 and 1e-45 are subnormal floats. Even at t=0, each must report the end of
// the burn: full red, no green, a shade of 0 and 15 particles. A burn of four frames shows normal
// scaling: t/T = 0.75 gives a green of 2·0.25 = 0.5, a shade of 0.25, and a count of 1 + 14·0.75 =
// 11.5, which becomes 11.
TEST_F(FurnaceTest, ABurnShorterThanAFrameShowsItsEndAtOnce)
{
    struct Case {
        float burn_time;
        float t;
        float green; // of the warning; red is 1 from half the burn on
        float shade;
        int smoke_count;
    };
    const Case cases[] = {
        {1e-39f, 0.0f, 0.0f, 0.0f, 15}, {1e-39f, DT, 0.0f, 0.0f, 15},
        {1e-45f, 0.0f, 0.0f, 0.0f, 15}, {1e-45f, DT, 0.0f, 0.0f, 15},
        {4.0f * DT, 3.0f * DT, 0.5f, 0.25f, 11}, // a burn of four frames still takes them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.burn_time << " s at " << c.t << " s");
        const math::Color warning = FurnaceReadyState::warning_color(c.t, c.burn_time);
        // Red is 1 in every case, because each case is at least halfway through its burn or the
        // burn is treated as over.
        EXPECT_NEAR(warning.r, 1.0f, 1e-5f);
        EXPECT_NEAR(warning.g, c.green, 1e-5f);
        EXPECT_NEAR(FurnaceReadyState::smoke_color(c.t, c.burn_time).r, c.shade, 1e-5f);
        EXPECT_EQ(FurnaceReadyState::smoke_particle_count(c.t, c.burn_time), c.smoke_count);
    }
}

TEST_F(FurnaceTest, AProductIsReportedOnlyWhenThePlayerActuallyTakesIt)
{
    const core::ObjectPtr clay = cook_clay();
    core::GameObject& crate = spawn_material(MaterialType::wood, {0.0f, 0.5f, 20.0f});
    step_up_to_furnace();
    // The player comes with its hands full: its press throws the wood, and nothing else.
    p.sensor->pick(crate.self());
    ASSERT_EQ(p.carried(), &crate);
    press(p, Button::A);
    // A press with full hands throws what the player holds and leaves the furnace's product alone.
    EXPECT_NE(p.carried(), clay.get());
    EXPECT_TRUE(events.transformed.empty());
    crate.destroy(); // out of the way of the next press
    EXPECT_EQ(&state(), &FurnaceReadyState::TYPE) << "the product stays in the furnace";
    EXPECT_EQ(furnace->held_material, clay);
    // The product is still hidden, so the failed press changed nothing on the furnace's side.
    EXPECT_FALSE(clay->get_derived_from<Renderable>()->is_visible());

    step_up_to_furnace();
    // After a new step up with empty hands, the same press takes the product and raises its one
    // event.
    press(p, Button::A);
    EXPECT_EQ(p.carried(), clay.get());
    EXPECT_EQ(events.transformed.size(), 1u);
}

TEST_F(FurnaceTest, AMaterialArrivingWithinASecondOfTheLastProductWaitsForANewContact)
{
    cook_clay();
    step_up_to_furnace();
    press(p, Button::A);
    // The take starts the wait state, and the acceptance window is measured from here.
    ASSERT_EQ(&state(), &FurnaceWaitState::TYPE);

    const glm::vec3 top = furnace_object->transform().position + glm::vec3(0.0f, 2.3f, 0.0f);
    // The clay is dropped 2.3 units above the furnace's centre, so it lands on top within the
    // first second of the wait.
    core::GameObject& early = spawn_material(MaterialType::clay, top);
    run_frames(70);
    // Seventy frames outlast the wait. The clay keeps resting on the furnace without starting a
    // new contact, so it is still not taken.
    EXPECT_FALSE(furnace->held_material) << "the clay touched the furnace within its first second";
    // The early clay still exists. It was ignored, not destroyed.
    EXPECT_TRUE(early.self());

    // The second clay is dropped 1.1 units to the side. It starts a fresh contact after the window
    // has passed, so it is taken within 10 frames.
    core::GameObject& late = spawn_material(MaterialType::clay, top + glm::vec3(1.1f, 0.0f, 0.0f));
    run_frames(10);
    EXPECT_EQ(furnace->held_material.get(), &late);
}

TEST_F(FurnaceTest, AMaterialNobodyCarriedIsCookedAllTheSame)
{
    // An earthquake's clay has no last holder; the furnace needs no player to cook it.
    const glm::vec3 top = furnace_object->transform().position + glm::vec3(0.0f, 2.3f, 0.0f);
    // The clay is spawned straight onto the furnace, so no player ever holds it.
    core::GameObject& clay = spawn_material(MaterialType::clay, top);
    run_frames(10);
    EXPECT_EQ(furnace->held_material.get(), &clay);
    EXPECT_EQ(&state(), &FurnaceCookState::TYPE);
}

TEST_F(FurnaceTest, AFurnaceWithoutSmokeSaysSoOnceAndGoesOnCookingAndBurning)
{
    // Clearing the archetype makes the ready state run without a smoke object.
    furnace->get_state<FurnaceReadyState>()->mSmokeParticleArchetype = nullptr;
    for (int product = 0; product < 2; ++product) {
        SCOPED_TRACE(product);
        const core::ObjectPtr clay = cook_clay();
        ASSERT_TRUE(clay);
        // These 122 frames match the upper bound of the burn frame count checked in the burn test.
        run_frames(122);
        EXPECT_FALSE(clay) << "it burnt";
        run_frames(61); // past the acceptance delay
    }
    // Exactly one message box is expected over both products, so the missing smoke is reported
    // once and not once per product.
    EXPECT_EQ(message_boxes, (std::vector<std::string>{
                                 "Smoke particles not found: The object Furnace with component FurnaceSM doesn't "
                                 "have smoke particles set!"}));
}

} // namespace
} // namespace test
