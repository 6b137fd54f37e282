#pragma once

#include <corvane/interpolation/lerp.h>
#include <corvane/rtti/type.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <vector>

namespace interpolation {

// A keyframe curve: values at times, blended linearly between keys (lerp for rotations) and
// held before the first key and after the last.
template <class T>
class InterpolationCurve : public rtti::Base {
public:
    // The record's name is the tidied run-time name of the class.
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    struct Key {
        float time;
        T value;
    };

    // Keeps the keys sorted by time; a key at an existing time goes after it.
    void add_key(float time, const T& value)
    {
        auto at = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                   [](float t, const Key& key) { return t < key.time; });
        mKeys.insert(at, Key{time, value});
    }
    const std::vector<Key>& keys() const { return mKeys; }
    bool empty() const { return mKeys.empty(); }
    void clear() { mKeys.clear(); }

    // The value at a time; a default value for an empty curve.
    T evaluate(float time) const
    {
        if (mKeys.empty())
            return T{};
        if (time <= mKeys.front().time)
            return mKeys.front().value;
        if (time >= mKeys.back().time)
            return mKeys.back().value;
        auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
        auto previous = next - 1;
        const float span = next->time - previous->time;
        const float factor = span > 0.0f ? (time - previous->time) / span : 1.0f;
        return detail::blend(previous->value, next->value, factor);
    }

private:
    std::vector<Key> mKeys;
};

// The two curves the engine keeps records of (defined in the library).
template <>
const rtti::Type InterpolationCurve<glm::quat>::TYPE;
template <>
const rtti::Type InterpolationCurve<glm::vec3>::TYPE;

} // namespace interpolation
