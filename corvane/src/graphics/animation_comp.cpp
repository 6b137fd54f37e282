#include <corvane/graphics/animation_comp.h>

#include <corvane/application/time.h>

#include "../resource/reference_property.h"

#include <algorithm>
#include <cmath>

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
    mTime += Time::dt * mPlaybackSpeed;
    if (mLoop && duration > 0.0f) {
        // Wraps both ways, so a negative speed plays backwards in a loop.
        mTime = std::fmod(mTime, duration);
        if (mTime < 0.0f)
            mTime += duration;
    } else {
        mTime = std::clamp(mTime, 0.0f, duration);
    }
}
