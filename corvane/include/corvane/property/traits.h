#pragma once

#include <corvane/export.h>

#include <json/value.h>
#include <lintel/math/color.h>
#include <lintel/math/transform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>

namespace property {

// How a value type is read, written and shown. The engine gives its own types here; the
// program adds its own types' traits.
template <class T>
struct PropertyTraits;

// A null value (a missing key) leaves every engine value unchanged.
#define CORVANE_DECLARE_TRAITS(T)                                                               \
    template <>                                                                                  \
    struct CORVANE_API PropertyTraits<T> {                                                       \
        static void from_json(const Json::Value& value, T& out);                                 \
        static void to_json(Json::Value& value, const T& in);                                    \
        static bool to_gui(T& value, const char* label);                                         \
    }

CORVANE_DECLARE_TRAITS(bool);
CORVANE_DECLARE_TRAITS(int);
CORVANE_DECLARE_TRAITS(unsigned);
CORVANE_DECLARE_TRAITS(std::int64_t);
CORVANE_DECLARE_TRAITS(std::uint64_t);
CORVANE_DECLARE_TRAITS(float);
CORVANE_DECLARE_TRAITS(double);
CORVANE_DECLARE_TRAITS(std::string);
CORVANE_DECLARE_TRAITS(glm::vec2);
CORVANE_DECLARE_TRAITS(glm::vec3);
CORVANE_DECLARE_TRAITS(glm::vec4);
CORVANE_DECLARE_TRAITS(glm::quat);
CORVANE_DECLARE_TRAITS(math::Color);
CORVANE_DECLARE_TRAITS(math::Transform);

} // namespace property
