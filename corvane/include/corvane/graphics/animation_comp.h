#pragma once

#include <corvane/core/component.h>
#include <corvane/graphics/animation.h>
#include <corvane/graphics/model.h>
#include <corvane/property/property_vector.h>

// Plays an animation on a model. Headless: the play time advances by dt times the playback
// speed; a looping animation wraps at its duration, another one stops there.
class CORVANE_API AnimationComp : public core::Component {
    RTTI_DECLARE_TYPE(AnimationComp)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    using AnimationRef = resource::Interface<graphics::animation::Animation>;

    // Starts the animation from its beginning, also when it is the one already playing (an
    // attack repeated at once plays again).
    void set(const AnimationRef& animation);
    const AnimationRef& get_anim() const { return mAnimation; }

    void update() override;

    // Written in place by the game.
    resource::Interface<Model>& model() { return mModel; }
    const resource::Interface<Model>& model() const { return mModel; }
    float& playback_speed() { return mPlaybackSpeed; }
    float playback_speed() const { return mPlaybackSpeed; }
    bool& loop() { return mLoop; }
    bool loop() const { return mLoop; }

    // Seconds into the animation.
    float time() const { return mTime; }
    // A non-looping animation that reached its end.
    bool is_finished() const;
    // How many times set was called.
    std::uint64_t set_count() const { return mSetCount; }

public: // properties, read and written by level data
    resource::Interface<Model> mModel;
    AnimationRef mAnimation;
    float mPlaybackSpeed = 1.0f;
    bool mLoop = true;

private:
    float mTime = 0.0f;
    std::uint64_t mSetCount = 0;
};
