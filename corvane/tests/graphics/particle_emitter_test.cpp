/*
 * Tests a particle emitter's counters. Bursts from emit_particles are counted whether or not the
 * emitter is playing. A continuous stream releases emission_amount particles per second and
 * advances one 1/8 s frame at a time.
 */
#include "graphics_fixture.h"

#include <corvane/graphics/particle_emitter.h>

namespace {

class ParticleEmitterTest : public test::GraphicsTest {
protected:
    ParticleEmitter* emitter = add_running<ParticleEmitter>("Dust");
};

TEST_F(ParticleEmitterTest, BurstsAreCountedWhetherPlayingOrNot)
{
    EXPECT_EQ(emitter->emit_particles(20), 20u);
    emitter->play(false);
    EXPECT_EQ(emitter->emit_particles(5), 5u);
    EXPECT_EQ(emitter->burst_particles(), 25u);
    EXPECT_EQ(emitter->burst_count(), 2u);
    EXPECT_EQ(emitter->emitted_particles(), 25u);
    EXPECT_EQ(emitter->continuous_particles(), 0u) << "no emission amount, no stream";
}

TEST_F(ParticleEmitterTest, ContinuousEmissionFollowsPlayAndTheEmissionAmount)
{
    // The steps run in sequence on one emitter, so total is cumulative. Three frames at 0.5 a
    // frame give 1 with a half owed, and the next frame makes 2. Stopped frames add none. Two
    // frames at 16 per second (2 a frame) reach 6.
    struct Step {
        const char* what;
        bool playing;
        float amount;
        int frames;
        std::uint64_t total; // continuous particles after the step
    };
    // 1/8 s frames: 4 per second release half a particle a frame.
    const Step steps[] = {
        {"half a particle a frame", true, 4.0f, 3, 1},
        {"the owed half carries over", true, 4.0f, 1, 2},
        {"stopped", false, 4.0f, 8, 2},
        {"playing again", true, 16.0f, 2, 6},
        {"amount 0 ends the stream", true, 0.0f, 8, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        emitter->play(step.playing);
        emitter->emission_amount() = step.amount;
        run_frames(step.frames);
        EXPECT_EQ(emitter->continuous_particles(), step.total);
    }
}

TEST_F(ParticleEmitterTest, PausedSpaceHoldsTheStream)
{
    emitter->emission_amount() = 8.0f;
    space.pause().set_pause(true);
    // At 8 per second each frame releases one particle, so the 4 unpaused frames give 4 and the
    // paused ones none.
    run_frames(4);
    EXPECT_EQ(emitter->continuous_particles(), 0u);
    space.pause().set_pause(false);
    run_frames(4);
    EXPECT_EQ(emitter->continuous_particles(), 4u);
}

} // namespace
