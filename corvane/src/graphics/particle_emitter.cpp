/*
 * Counts the particles a ParticleEmitter releases. emit_particles records bursts. update turns a
 * per-second emission rate into whole particles each frame and carries the leftover fraction
 * forward. A stopped emitter or a non-positive rate throws the carried fraction away.
 */
#include <corvane/graphics/particle_emitter.h>

#include <corvane/application/time.h>
#include <corvane/property/property.h>

#include <algorithm>
#include <cmath>

RTTI_DEFINE_TYPE(ParticleEmitter, Renderable);

PROPERTY_REGISTER(ParticleEmitter)
{
    auto& list = ParticleEmitter::PROPERTIES;
    property::add_base_class<ParticleEmitter, Renderable>(list, "Renderable");
    property::add_property(list, "mPlaying", &ParticleEmitter::mPlaying);
    property::add_property(list, "mEmissionAmount", &ParticleEmitter::mEmissionAmount);
    property::add_property(list, "mParticleCount", &ParticleEmitter::mParticleCount);
    property::add_property(list, "mStartColor", &ParticleEmitter::mStartColor);
    property::add_property(list, "mEndColor", &ParticleEmitter::mEndColor);
    property::add_property(list, "mLifetime", &ParticleEmitter::mLifetime);
    property::add_property(list, "mLifetimeVariance", &ParticleEmitter::mLifetimeVariance);
}

std::uint64_t ParticleEmitter::emit_particles(std::uint64_t count)
{
    mBurstParticles += count;
    ++mBurstCount;
    return count;
}

void ParticleEmitter::update()
{
    // The negated comparison also treats a NaN rate as no emission.
    if (!mPlaying || !(mEmissionAmount > 0.0f)) {
        mEmissionDebt = 0.0f;
        return;
    }
    // Whole particles leave; the fraction waits for the next frame. Absurd rates from data are
    // capped so the count stays exact.
    mEmissionDebt += mEmissionAmount * Time::dt;
    // Example: rate 30 at dt 0.05 adds 1.5, so one particle leaves and 0.5 carries over; the next
    // such frame brings the debt to 2.0 and releases 2.
    const float whole = std::min(std::floor(mEmissionDebt), 9007199254740992.0f);
    mContinuousParticles += static_cast<std::uint64_t>(whole);
    mEmissionDebt -= whole;
}
