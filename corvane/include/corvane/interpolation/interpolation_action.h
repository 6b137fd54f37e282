#pragma once

#include <corvane/application/time.h>
#include <corvane/interpolation/action.h>
#include <corvane/interpolation/easing.h>
#include <corvane/interpolation/lerp.h>
#include <corvane/interpolation/step_time.h>

#include <algorithm>

namespace interpolation {

// Tweens the value behind a pointer from its value at the first update to an end value. The
// eased factor is limited to 1, so the value never passes the end.
template <class T, class Ease = linear>
class InterpolationAction final : public Action {
public:
    // The start is read from the target at the first update, not here.
    InterpolationAction(T* target, T end, float duration, Ease ease = Ease{})
        : mStart(end), mEnd(end), mTarget(target), mDuration(duration), mEase(ease)
    {
    }

    bool update() override
    {
        if (mElapsed == 0.0f)
            mStart = *mTarget;
        mElapsed += step_time();
        // A zero duration jumps to the end instead of dividing by zero.
        const float progress = mDuration > 0.0f ? mElapsed / mDuration : 1.0f;
        const float factor = std::min(mEase(progress), 1.0f);
        *mTarget = detail::blend(mStart, mEnd, factor);
        if (mElapsed < mDuration)
            return false;
        leave_step_time(mElapsed - mDuration);
        return true;
    }

    std::unique_ptr<Action> clone() const override { return std::make_unique<InterpolationAction>(*this); }

    float elapsed() const { return mElapsed; }
    float duration() const { return mDuration; }

private:
    T mStart;
    T mEnd;
    T* mTarget;
    float mElapsed = 0.0f;
    float mDuration;
    Ease mEase;
};

} // namespace interpolation
