/*
 * Tests spawn_particle_burst and play_random_sound in a space created for each test over the
 * fixture resources. A burst is placed three units from the given position toward the first camera
 * and keeps the count it was given. A random sound starts at a random entry of the list and moves
 * forward, wrapping, past empty entries; with none it plays nothing.
 */
#include "fixture_data.h"

#include "framework/particle_burst.h"
#include "framework/random_sound.h"

#include <corvane/audio/system.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/random/random.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

class SpawnHelpers : public test::FixtureResources {
protected:
    void TearDown() override
    {
        // Audio state is cleared before the base TearDown releases the resources.
        audio::detail::clear();
        test::FixtureResources::TearDown();
    }

    void add_camera_at(const glm::vec3& position)
    {
        core::GameObject& camera = space.add_object("Camera");
        camera.transform().position = position;
        camera.add<Camera>();
        // The camera must be initialized before spawning so the spawn finds it.
        camera.initialize();
    }

    space::Game game;
    // Declared after game, so the game exists when create_space runs.
    space::Space& space = game.create_space("Main");
};

TEST_F(SpawnHelpers, ABurstMovesThreeUnitsTowardTheCameraAndEmits)
{
    add_camera_at({0.0f, 0.0f, 10.0f});
    const core::ObjectPtr burst =
        spawn_particle_burst(space, {0.0f, 0.0f, 0.0f}, resource::manager::get<core::Archetype>("Burst"), 25);
    ASSERT_TRUE(burst);
    // The camera is 10 units away along +z, so moving 3 units toward it gives (0, 0, 3).
    EXPECT_EQ(burst->transform().position, glm::vec3(0.0f, 0.0f, 3.0f));
    ASSERT_NE(burst->get<ParticleEmitter>(), nullptr);
    EXPECT_EQ(burst->get<ParticleEmitter>()->burst_particles(), 25u);
    EXPECT_TRUE(burst->is_initialized());
}

TEST_F(SpawnHelpers, ABurstWithoutAnEmitterOrArchetype)
{
    add_camera_at({0.0f, 4.0f, 0.0f});
    const core::ObjectPtr plain =
        spawn_particle_burst(space, {0.0f, 0.0f, 0.0f}, resource::manager::get<core::Archetype>("Crate"), 25);
    ASSERT_TRUE(plain);
    // An archetype without an emitter still spawns and moves: 3 units toward the camera at y 4
    // gives y 3.
    EXPECT_EQ(plain->transform().position, glm::vec3(0.0f, 3.0f, 0.0f));

    // A null archetype gives no object at all.
    EXPECT_FALSE(spawn_particle_burst(space, {0.0f, 0.0f, 0.0f}, nullptr, 25));
}

TEST_F(SpawnHelpers, ABurstWithNoDirectionToACameraStaysInPlace)
{
    const glm::vec3 at{1.0f, 2.0f, 3.0f};
    const auto archetype = resource::manager::get<core::Archetype>("Burst");
    EXPECT_EQ(spawn_particle_burst(space, at, archetype, 1)->transform().position, at) << "no camera";
    add_camera_at(at);
    // With the camera at the spawn point there is no direction, so the burst stays where it is.
    EXPECT_EQ(spawn_particle_burst(space, at, archetype, 1)->transform().position, at) << "camera at the position";
}

class RandomSound : public SpawnHelpers {
protected:
    void SetUp() override
    {
        SpawnHelpers::SetUp();
        core::GameObject& speaker = space.add_object("Speaker");
        emitter = speaker.add<audio::SoundEmitter>();
        speaker.initialize();
        // Both sounds come from the fixtures; the test below tells them apart by pointer.
        blip = resource::manager::get<audio::Sound>("Blip");
        chirp = resource::manager::get<audio::Sound>("Chirp");
    }

    audio::SoundEmitter* emitter = nullptr;
    resource::Interface<audio::Sound> blip;
    resource::Interface<audio::Sound> chirp;
};

TEST_F(RandomSound, StartsAtARandomEntryAndGoesOnPastEmptyOnes)
{
    audio::SoundList list;
    list.sounds = {nullptr, blip, nullptr, nullptr, chirp};
    list.volume = 0.25f;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        random::seed(seed);
        // The start is drawn with the same seed first, so play_random_sound, reseeded, draws the
        // same start. Start 0 is empty and moves on to blip at index 1. Starts 2 and 3 reach chirp
        // at index 4.
        const std::size_t start = random::SizeT(0, list.sounds.size() - 1);
        // The first entry holding a sound from the start on, wrapping to the first.
        const auto expected = (start >= 2 && start <= 4) ? chirp : blip;
        random::seed(seed);
        audio::PlayingSound* playing = audio::play_random_sound(*emitter, list);
        ASSERT_NE(playing, nullptr) << "seed " << seed;
        EXPECT_EQ(playing->sound(), expected) << "seed " << seed << ", start " << start;
        // The list's volume is carried over to the playing sound.
        EXPECT_FLOAT_EQ(playing->volume(), 0.25f);
    }
}

TEST_F(RandomSound, NothingPlaysFromAnEmptyListOrOneOfEmptyEntries)
{
    audio::SoundList list;
    EXPECT_EQ(audio::play_random_sound(*emitter, list), nullptr);
    list.sounds = {nullptr, nullptr, nullptr};
    EXPECT_EQ(audio::play_random_sound(*emitter, list), nullptr);
    // Neither list played anything, so the emitter has no history.
    EXPECT_TRUE(emitter->history().empty());
}

} // namespace
