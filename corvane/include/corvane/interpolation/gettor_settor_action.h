#pragma once

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/core/object_ptr.h>
#include <corvane/interpolation/action.h>
#include <corvane/interpolation/easing.h>
#include <corvane/interpolation/lerp.h>
#include <corvane/interpolation/step_time.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace interpolation {

// Accessors of an object's local transform for getter/setter tweens. A getter of a gone
// object gives a neutral value and a setter of a gone object does nothing, so a tween of a
// destroyed object runs out harmlessly.
struct GetPosition {
    core::ConstObjectPtr object;
    glm::vec3 operator()() const { return object ? object->transform().position : glm::vec3(0.0f); }
};
struct SetPosition {
    core::ObjectPtr object;
    void operator()(const glm::vec3& value) const
    {
        if (object)
            object->transform().position = value;
    }
};
struct GetScale {
    core::ConstObjectPtr object;
    glm::vec3 operator()() const { return object ? object->transform().scale : glm::vec3(1.0f); }
};
struct SetScale {
    core::ObjectPtr object;
    void operator()(const glm::vec3& value) const
    {
        if (object)
            object->transform().scale = value;
    }
};
struct GetRotation {
    core::ConstObjectPtr object;
    glm::quat operator()() const { return object ? object->transform().rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
};
struct SetRotation {
    core::ObjectPtr object;
    void operator()(const glm::quat& value) const
    {
        if (object)
            object->transform().rotation = value;
    }
};
// One coordinate of the local position: index 0 is x, 1 is y, 2 is z.
struct GetPositionCoord {
    core::ConstObjectPtr object;
    int index = 0;
    float operator()() const { return object ? object->transform().position[index] : 0.0f; }
};
struct SetPositionCoord {
    core::ObjectPtr object;
    int index = 0;
    void operator()(float value) const
    {
        if (object)
            object->transform().position[index] = value;
    }
};

// Tweens a value read through a getter and written through a setter (any callables: the
// accessors above or the caller's own). The start is read at the first update. The eased
// factor is not limited: the last step's progress is usually a little above 1, and whatever
// the easing gives there is used.
template <class T, class Ease, class Getter, class Setter>
class GettorSettorInterpolationAction final : public Action {
public:
    GettorSettorInterpolationAction(T start, T end, Getter getter, Setter setter, float duration, Ease ease = Ease{})
        : mStart(start), mEnd(end), mGetter(std::move(getter)), mSetter(std::move(setter)), mDuration(duration),
          mEase(ease)
    {
    }

    bool update() override
    {
        if (mElapsed == 0.0f)
            mStart = mGetter();
        mElapsed += step_time();
        // A zero duration jumps to the end instead of dividing by zero.
        const float progress = mDuration > 0.0f ? mElapsed / mDuration : 1.0f;
        mSetter(detail::blend(mStart, mEnd, mEase(progress)));
        if (mElapsed < mDuration)
            return false;
        leave_step_time(mElapsed - mDuration);
        return true;
    }

    std::unique_ptr<Action> clone() const override
    {
        return std::make_unique<GettorSettorInterpolationAction>(*this);
    }

    float elapsed() const { return mElapsed; }
    float duration() const { return mDuration; }

private:
    T mStart;
    T mEnd;
    Getter mGetter;
    Setter mSetter;
    float mElapsed = 0.0f;
    float mDuration;
    Ease mEase;
};

} // namespace interpolation
