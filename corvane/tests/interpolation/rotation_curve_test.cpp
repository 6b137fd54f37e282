/*
 * Checks quaternion lerp and InterpolationCurve. lerp of unit rotations must stay at unit length
 * and take the shorter arc. Curves must hold their end keys outside the keyed range and blend
 * linearly inside it, and quaternion curves must blend as lerp does. Each curve instance must have
 * its own named, findable and creatable RTTI record.
 */
#include <corvane/interpolation/curve.h>
#include <corvane/interpolation/lerp.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const glm::vec3 up(0.0f, 1.0f, 0.0f);

float angle_between(const glm::quat& a, const glm::quat& b)
{
    // Gives the angle of the rotation between two unit quaternions; abs makes q and -q alike, and
    // min keeps a rounded dot above 1 out of acos, which would return NaN.
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

TEST(QuaternionLerp, BlendsUnitRotationsAlongTheShorterWay)
{
    const glm::quat a = glm::angleAxis(0.0f, up);
    const glm::quat b = glm::angleAxis(std::numbers::pi_v<float> / 2.0f, up);

    EXPECT_LT(angle_between(interpolation::lerp(a, b, 0.0f), a), 1e-3f);
    EXPECT_LT(angle_between(interpolation::lerp(a, b, 1.0f), b), 1e-3f);
    const glm::quat half = interpolation::lerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    // b is a quarter turn about up, so the midpoint lies an eighth turn, π/4, from a.
    EXPECT_NEAR(angle_between(half, a), std::numbers::pi_v<float> / 4.0f, 1e-3f);

    // -b is the same rotation as b: the blend must not turn the long way round.
    const glm::quat flipped = interpolation::lerp(a, -b, 0.5f);
    EXPECT_NEAR(angle_between(flipped, a), std::numbers::pi_v<float> / 4.0f, 1e-3f);
}

TEST(InterpolationCurve, BlendsBetweenKeysAndHoldsOutside)
{
    interpolation::InterpolationCurve<glm::vec3> curve;
    curve.add_key(2.0f, glm::vec3(10.0f));
    // Keys are added out of time order; evaluating at 0.5 still gives 10 · 0.5 / 2 = 2.5, and
    // times before 0 or after 2 hold the nearest key.
    curve.add_key(0.0f, glm::vec3(0.0f));

    struct Case {
        float time;
        float expected;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 2.5f}, Case{2.0f, 10.0f}, Case{3.0f, 10.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(curve.evaluate(c.time), glm::vec3(c.expected));
    }
}

TEST(InterpolationCurve, RotationCurvesBlendWithLerp)
{
    interpolation::InterpolationCurve<glm::quat> curve;
    const glm::quat a = glm::angleAxis(0.0f, up);
    const glm::quat b = glm::angleAxis(1.0f, up);
    curve.add_key(0.0f, a);
    curve.add_key(1.0f, b);
    EXPECT_LT(angle_between(curve.evaluate(0.5f), interpolation::lerp(a, b, 0.5f)), 1e-4f);
}

TEST(InterpolationCurve, BothCurvesHaveCreatableRecordsNamedAfterTheirClass)
{
    const rtti::Type* records[] = {&interpolation::InterpolationCurve<glm::quat>::TYPE,
                                   &interpolation::InterpolationCurve<glm::vec3>::TYPE};
    for (const rtti::Type* record : records) {
        SCOPED_TRACE(record->name());
        EXPECT_NE(std::string(record->name()).find("InterpolationCurve"), std::string::npos);
        // Looking the name up again must return this very record, not another with the same name.
        EXPECT_EQ(rtti::Type::find(record->name()), record);
        ASSERT_NE(record->creator(), nullptr);
        EXPECT_EQ(&record->creator()->create()->type(), record);
    }
    // The two template instances must not share a name, or find() could return only one of them.
    EXPECT_NE(std::string(records[0]->name()), std::string(records[1]->name()));
}

} // namespace
