/*
 * Plays an Animation resource on a component. set restarts playback and counts each change. update
 * advances the play time by frame time scaled by the playback speed, then either loops it or
 * clamps it to the animation's duration. is_finished is true only for a non-looping animation
 * whose time has reached its end.
 */
#include <corvane/graphics/animation_comp.h>

#include <corvane/application/time.h>
#include <corvane/utils/looped_position.h>

#include "../resource/reference_property.h"

#include <algorithm>

RTTI_DEFINE_TYPE(AnimationComp, core::Component);

PROPERTY_REGISTER(AnimationComp)
{
    auto& list = AnimationComp::PROPERTIES;
    resource::detail::add_reference_property(list, "mModel", &AnimationComp::mModel);
    resource::detail::add_reference_property(list, "mAnimation", &AnimationComp::mAnimation);
    property::add_property(list, "mPlaybackSpeed", &AnimationComp::mPlaybackSpeed);
    property::add_property(list, "mLoop", &AnimationComp::mLoop);
}

void AnimationComp::set(const AnimationRef& animation)
{
    mAnimation = animation;
    // Restarting at zero clears a finished state, unless the new animation has zero duration and
    // does not loop.
    mTime = 0.0f;
    ++mSetCount;
}

bool AnimationComp::is_finished() const
{
    return mAnimation && !mLoop && mTime >= mAnimation->duration();
}

void AnimationComp::update()
{
    if (!mAnimation)
        return;
    const float duration = mAnimation->duration();
    const float step = Time::dt * mPlaybackSpeed;
    // Wraps both ways, so a negative speed plays backwards in a loop.
    if (mLoop && duration > 0.0f)
        mTime = utils::looped_position(mTime, step, duration);
    else
        mTime = std::clamp(mTime + step, 0.0f, duration);
}
