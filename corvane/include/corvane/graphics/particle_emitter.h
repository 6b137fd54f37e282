#pragma once

#include <corvane/graphics/renderable.h>

#include <cstdint>

// A particle effect. Headless: particles are counted, not simulated. While playing, the
// emitter releases EmissionAmount particles per second (its continuous emission); bursts
// come from emit_particles.
class CORVANE_API ParticleEmitter : public Renderable {
    RTTI_DECLARE_TYPE(ParticleEmitter)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Releases a burst at once, playing or not; returns how many were released.
    std::uint64_t emit_particles(std::uint64_t count);
    // Starts or stops the continuous emission.
    void play(bool playing) { mPlaying = playing; }
    bool is_playing() const { return mPlaying; }

    void update() override;

    // Particles per second of the continuous emission; 0 ends it.
    float& emission_amount() { return mEmissionAmount; }
    float emission_amount() const { return mEmissionAmount; }
    // The most particles alive at once.
    int& particle_count() { return mParticleCount; }
    int particle_count() const { return mParticleCount; }
    // A particle's colour at birth and at death.
    math::Color& start_color() { return mStartColor; }
    const math::Color& start_color() const { return mStartColor; }
    math::Color& end_color() { return mEndColor; }
    const math::Color& end_color() const { return mEndColor; }
    // A particle lives lifetime plus up to lifetime_variance seconds, so their sum is the
    // longest a particle can live.
    float& lifetime() { return mLifetime; }
    float lifetime() const { return mLifetime; }
    float& lifetime_variance() { return mLifetimeVariance; }
    float lifetime_variance() const { return mLifetimeVariance; }

    // Particles released so far: by bursts, continuously, and both.
    std::uint64_t burst_particles() const { return mBurstParticles; }
    std::uint64_t continuous_particles() const { return mContinuousParticles; }
    std::uint64_t emitted_particles() const { return mBurstParticles + mContinuousParticles; }
    std::uint64_t burst_count() const { return mBurstCount; }

public: // properties, read and written by level data
    bool mPlaying = true;
    float mEmissionAmount = 0.0f;
    int mParticleCount = 100;
    math::Color mStartColor;
    math::Color mEndColor;
    float mLifetime = 1.0f;
    float mLifetimeVariance = 0.0f;

private:
    std::uint64_t mBurstParticles = 0;
    std::uint64_t mContinuousParticles = 0;
    std::uint64_t mBurstCount = 0;
    // The fraction of a particle owed by the continuous emission.
    float mEmissionDebt = 0.0f;
};
