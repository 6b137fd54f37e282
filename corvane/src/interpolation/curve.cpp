#include <corvane/interpolation/curve.h>

#include <string>

namespace interpolation {
namespace {
// The records keep a pointer to their name: the strings live as long as the records.
const std::string QUAT_CURVE_NAME = rtti::tidy_typeid_name(typeid(InterpolationCurve<glm::quat>).name());
const std::string VEC3_CURVE_NAME = rtti::tidy_typeid_name(typeid(InterpolationCurve<glm::vec3>).name());
} // namespace

template <>
const rtti::Type InterpolationCurve<glm::quat>::TYPE{QUAT_CURVE_NAME.c_str(),
                                                     rtti::Type::Tag<InterpolationCurve<glm::quat>>{}, nullptr};
template <>
const rtti::Type InterpolationCurve<glm::vec3>::TYPE{VEC3_CURVE_NAME.c_str(),
                                                     rtti::Type::Tag<InterpolationCurve<glm::vec3>>{}, nullptr};

} // namespace interpolation
