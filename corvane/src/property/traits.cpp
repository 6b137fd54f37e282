/*
 * Gives each supported value type three operations for properties: reading from JSON, writing to
 * JSON, and editing with an ImGui widget that returns whether the value changed. Readers leave the
 * target unchanged on null. They throw Json::LogicError in plain words for a wrong kind of value
 * or a number outside the target type's range. Composite readers read every part into a temporary
 * first, passing each part's index or key to detail::read_at, and assign only after every part has
 * succeeded.
 */
#include <corvane/property/traits.h>

#include <imgui.h>

#include <corvane/property/refusal.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <utility>

namespace property {

namespace {

// ImGui needs a label for every widget; an unlabelled row still gets a unique-enough id.
const char* label_or_default(const char* label)
{
    // The "##" prefix makes ImGui hide the text, so the widget shows no label but still has an id.
    return label ? label : "##value";
}

// A number of the data that the property's type cannot hold is refused like a value of the
// wrong type: jsoncpp would make a large double an infinite float, and past the limits of a
// whole number it may give any number.
[[noreturn]] void refuse_number(const Json::Value& value, const std::string& range)
{
    // The number is printed in the form jsoncpp stored it, so a large signed or unsigned integer
    // is shown exactly rather than through a double.
    std::string given;
    if (value.type() == Json::realValue)
        given = detail::number_text(value.asDouble());
    else if (value.type() == Json::intValue)
        given = detail::number_text(value.asLargestInt());
    else
        given = detail::number_text(value.asLargestUInt());
    throw Json::LogicError("number " + given + " is out of range " + range);
}

// jsoncpp's own conversions stand (true reads as 1); what it cannot convert is refused in plain words.
void expect_number(const Json::Value& value)
{
    if (!value.isNumeric() && !value.isBool())
        detail::refuse_kind("a number", value);
}

template <std::floating_point F>
F real_number(const Json::Value& value)
{
    expect_number(value);
    // Whole numbers of JSON are within any floating-point type.
    if (value.type() != Json::realValue)
        return value.as<F>();
    // Every number that rounds to a finite F is taken: the largest F's printed forms
    // (3.4028235e38 for a float) lie a little beyond it, and only half its last step further
    // does rounding give infinity.
    constexpr F largest = std::numeric_limits<F>::max();
    const double real = value.asDouble();
    // Worked for float: largest is about 3.4028235e38 and its last step is 2^104, so any real
    // below largest plus 2^103 passes. A double target only needs isfinite, since jsoncpp holds
    // reals as doubles.
    const bool finite = sizeof(F) >= sizeof(double)
                            ? std::isfinite(real)
                            : std::abs(real) < static_cast<double>(largest) +
                                                   0.5 * static_cast<double>(largest - std::nextafter(largest, F(0)));
    if (!finite)
        refuse_number(value, detail::number_text(-largest) + " to " + detail::number_text(largest));
    // Past the largest F, rounding gives the largest F; a cast there would not be defined.
    return static_cast<F>(std::clamp(real, -static_cast<double>(largest), static_cast<double>(largest)));
}

template <std::integral I>
I whole_number(const Json::Value& value)
{
    expect_number(value);
    using Limits = std::numeric_limits<I>;
    bool fits = true;
    // Stored integers are checked exactly with std::in_range, whatever the signs of the stored and
    // target types.
    if (value.type() == Json::intValue) {
        fits = std::in_range<I>(value.asLargestInt());
    } else if (value.type() == Json::uintValue) {
        fits = std::in_range<I>(value.asLargestUInt());
    } else if (value.type() == Json::realValue) {
        // 2 to the power of the value bits: exact as a double, unlike the largest value.
        constexpr double beyond = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
        const double real = value.asDouble();
        // Example for int: beyond is 2^31 = 2147483648, so 2147483647.5 fits and reads as
        // 2147483647, while -2147483649.0 is refused.
        fits = real < beyond && real >= (Limits::is_signed ? -beyond : 0.0);
        if (fits)
            return static_cast<I>(real);
    }
    if (!fits)
        refuse_number(value, std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()));
    // Only integers within range and booleans reach here.
    return value.as<I>();
}

// Vectors, quaternions and colours are arrays of exactly N numbers.
const Json::Value& expect_array(const Json::Value& value, Json::ArrayIndex size)
{
    // Example: a three-element array where four are needed is refused with "expected an array of 4
    // numbers, found 3".
    const std::string expected = "an array of " + std::to_string(size) + " numbers";
    if (!value.isArray())
        detail::refuse_kind(expected, value);
    if (value.size() != size)
        throw Json::LogicError("expected " + expected + ", found " + std::to_string(value.size()));
    return value;
}

template <int N>
void read_floats(const Json::Value& value, float* out)
{
    const Json::Value& array = expect_array(value, N);
    float read[N];
    for (int i = 0; i < N; ++i)
        detail::read_at(static_cast<std::size_t>(i), [&] { read[i] = real_number<float>(array[i]); });
    // Only a fully valid array changes the value.
    for (int i = 0; i < N; ++i)
        out[i] = read[i];
}

template <int N>
void write_floats(Json::Value& value, const float* in)
{
    // Replacing the value with a fresh array drops whatever it held, so a repeated write never
    // appends to old elements.
    value = Json::Value(Json::arrayValue);
    for (int i = 0; i < N; ++i)
        value.append(static_cast<double>(in[i]));
}

int resize_string(ImGuiInputTextCallbackData* data)
{
    // ImGui calls back when the typed text outgrows the buffer. The string is resized to the new
    // length, and ImGui is pointed at its storage, which may have moved.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

} // namespace

void PropertyTraits<bool>::from_json(const Json::Value& value, bool& out)
{
    if (value.isNull())
        return;
    // jsoncpp reads a number as true when it is not 0.
    if (!value.isBool() && !value.isNumeric())
        detail::refuse_kind("true or false", value);
    out = value.asBool();
}
void PropertyTraits<bool>::to_json(Json::Value& value, const bool& in)
{
    value = in;
}
bool PropertyTraits<bool>::to_gui(bool& value, const char* label)
{
    return ImGui::Checkbox(label_or_default(label), &value);
}

void PropertyTraits<int>::from_json(const Json::Value& value, int& out)
{
    if (!value.isNull())
        out = whole_number<int>(value);
}
void PropertyTraits<int>::to_json(Json::Value& value, const int& in)
{
    value = in;
}
bool PropertyTraits<int>::to_gui(int& value, const char* label)
{
    return ImGui::InputInt(label_or_default(label), &value);
}

void PropertyTraits<unsigned>::from_json(const Json::Value& value, unsigned& out)
{
    if (!value.isNull())
        out = whole_number<unsigned>(value);
}
void PropertyTraits<unsigned>::to_json(Json::Value& value, const unsigned& in)
{
    value = in;
}
bool PropertyTraits<unsigned>::to_gui(unsigned& value, const char* label)
{
    return ImGui::InputScalar(label_or_default(label), ImGuiDataType_U32, &value);
}

void PropertyTraits<std::int64_t>::from_json(const Json::Value& value, std::int64_t& out)
{
    if (!value.isNull())
        out = whole_number<std::int64_t>(value);
}
void PropertyTraits<std::int64_t>::to_json(Json::Value& value, const std::int64_t& in)
{
    // The cast picks jsoncpp's 64-bit constructor. std::int64_t and Json::Int64 may be distinct
    // types, and then the constructor call could be ambiguous.
    value = static_cast<Json::Int64>(in);
}
bool PropertyTraits<std::int64_t>::to_gui(std::int64_t& value, const char* label)
{
    return ImGui::InputScalar(label_or_default(label), ImGuiDataType_S64, &value);
}

void PropertyTraits<std::uint64_t>::from_json(const Json::Value& value, std::uint64_t& out)
{
    if (!value.isNull())
        out = whole_number<std::uint64_t>(value);
}
void PropertyTraits<std::uint64_t>::to_json(Json::Value& value, const std::uint64_t& in)
{
    value = static_cast<Json::UInt64>(in);
}
bool PropertyTraits<std::uint64_t>::to_gui(std::uint64_t& value, const char* label)
{
    return ImGui::InputScalar(label_or_default(label), ImGuiDataType_U64, &value);
}

void PropertyTraits<float>::from_json(const Json::Value& value, float& out)
{
    if (!value.isNull())
        out = real_number<float>(value);
}
void PropertyTraits<float>::to_json(Json::Value& value, const float& in)
{
    // Widened to double, the type jsoncpp keeps real numbers in.
    value = static_cast<double>(in);
}
bool PropertyTraits<float>::to_gui(float& value, const char* label)
{
    // The 0.1f is how much the value changes per pixel dragged.
    return ImGui::DragFloat(label_or_default(label), &value, 0.1f);
}

void PropertyTraits<double>::from_json(const Json::Value& value, double& out)
{
    if (!value.isNull())
        out = real_number<double>(value);
}
void PropertyTraits<double>::to_json(Json::Value& value, const double& in)
{
    value = in;
}
bool PropertyTraits<double>::to_gui(double& value, const char* label)
{
    return ImGui::DragScalar(label_or_default(label), ImGuiDataType_Double, &value, 0.1f);
}

void PropertyTraits<std::string>::from_json(const Json::Value& value, std::string& out)
{
    if (value.isNull())
        return;
    // jsoncpp writes a number or true and false as text.
    if (value.isArray() || value.isObject())
        detail::refuse_kind("a string", value);
    out = value.asString();
}
void PropertyTraits<std::string>::to_json(Json::Value& value, const std::string& in)
{
    value = in;
}
bool PropertyTraits<std::string>::to_gui(std::string& value, const char* label)
{
    // ImGui is given the string's capacity plus its terminator as buffer size. Longer text grows
    // the string through resize_string.
    return ImGui::InputText(label_or_default(label), value.data(), value.capacity() + 1,
                            ImGuiInputTextFlags_CallbackResize, &resize_string, &value);
}

void PropertyTraits<glm::vec2>::from_json(const Json::Value& value, glm::vec2& out)
{
    if (!value.isNull())
        read_floats<2>(value, &out.x);
}
void PropertyTraits<glm::vec2>::to_json(Json::Value& value, const glm::vec2& in)
{
    write_floats<2>(value, &in.x);
}
bool PropertyTraits<glm::vec2>::to_gui(glm::vec2& value, const char* label)
{
    return ImGui::DragFloat2(label_or_default(label), &value.x, 0.1f);
}

void PropertyTraits<glm::vec3>::from_json(const Json::Value& value, glm::vec3& out)
{
    if (!value.isNull())
        read_floats<3>(value, &out.x);
}
void PropertyTraits<glm::vec3>::to_json(Json::Value& value, const glm::vec3& in)
{
    write_floats<3>(value, &in.x);
}
bool PropertyTraits<glm::vec3>::to_gui(glm::vec3& value, const char* label)
{
    return ImGui::DragFloat3(label_or_default(label), &value.x, 0.1f);
}

void PropertyTraits<glm::vec4>::from_json(const Json::Value& value, glm::vec4& out)
{
    if (!value.isNull())
        read_floats<4>(value, &out.x);
}
void PropertyTraits<glm::vec4>::to_json(Json::Value& value, const glm::vec4& in)
{
    write_floats<4>(value, &in.x);
}
bool PropertyTraits<glm::vec4>::to_gui(glm::vec4& value, const char* label)
{
    return ImGui::DragFloat4(label_or_default(label), &value.x, 0.1f);
}

// Quaternions are written [w, x, y, z], the order people read them in.
void PropertyTraits<glm::quat>::from_json(const Json::Value& value, glm::quat& out)
{
    if (value.isNull())
        return;
    float wxyz[4];
    read_floats<4>(value, wxyz);
    // glm::quat's four-float constructor takes w first, matching the stored order.
    out = glm::quat(wxyz[0], wxyz[1], wxyz[2], wxyz[3]);
}
void PropertyTraits<glm::quat>::to_json(Json::Value& value, const glm::quat& in)
{
    const float wxyz[4] = {in.w, in.x, in.y, in.z};
    write_floats<4>(value, wxyz);
}
// Edited as Euler angles in degrees, which people can type.
bool PropertyTraits<glm::quat>::to_gui(glm::quat& value, const char* label)
{
    // The angles are recomputed from the quaternion every frame. Only a drag that changes them
    // rebuilds it, so an untouched value keeps its exact components.
    glm::vec3 degrees = glm::degrees(glm::eulerAngles(value));
    if (!ImGui::DragFloat3(label_or_default(label), &degrees.x, 1.0f))
        return false;
    // glm builds the quaternion from a vector of pitch, yaw and roll in radians.
    value = glm::quat(glm::radians(degrees));
    return true;
}

void PropertyTraits<math::Color>::from_json(const Json::Value& value, math::Color& out)
{
    if (!value.isNull())
        read_floats<4>(value, out.data());
}
void PropertyTraits<math::Color>::to_json(Json::Value& value, const math::Color& in)
{
    write_floats<4>(value, in.data());
}
bool PropertyTraits<math::Color>::to_gui(math::Color& value, const char* label)
{
    return ImGui::ColorEdit4(label_or_default(label), value.data());
}

// {"position": [..], "scale": [..], "rotation": [w, x, y, z]}; a missing part stays.
void PropertyTraits<math::Transform>::from_json(const Json::Value& value, math::Transform& out)
{
    if (value.isNull())
        return;
    if (!value.isObject())
        detail::refuse_kind("an object with \"position\", \"scale\" and \"rotation\"", value);
    // Parts are read into a copy, so a throw in any part leaves out untouched, even if earlier
    // parts were read.
    math::Transform read = out;
    // On a const object, a missing key yields null, which the part's reader skips.
    detail::read_at("position", [&] { PropertyTraits<glm::vec3>::from_json(value["position"], read.position); });
    detail::read_at("scale", [&] { PropertyTraits<glm::vec3>::from_json(value["scale"], read.scale); });
    detail::read_at("rotation", [&] { PropertyTraits<glm::quat>::from_json(value["rotation"], read.rotation); });
    out = read;
}
void PropertyTraits<math::Transform>::to_json(Json::Value& value, const math::Transform& in)
{
    // Rebuilt as a fresh object, so keys from whatever the value held before do not linger.
    value = Json::Value(Json::objectValue);
    PropertyTraits<glm::vec3>::to_json(value["position"], in.position);
    PropertyTraits<glm::vec3>::to_json(value["scale"], in.scale);
    PropertyTraits<glm::quat>::to_json(value["rotation"], in.rotation);
}
bool PropertyTraits<math::Transform>::to_gui(math::Transform& value, const char* label)
{
    // When the node is collapsed, TreeNodeEx returns false and TreePop must not be called, so
    // nothing is edited that frame.
    if (label && !ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen))
        return false;
    bool changed = PropertyTraits<glm::vec3>::to_gui(value.position, "position");
    // The call comes before ||, so the rotation row is still drawn after an earlier change.
    changed = PropertyTraits<glm::vec3>::to_gui(value.scale, "scale") || changed;
    changed = PropertyTraits<glm::quat>::to_gui(value.rotation, "rotation") || changed;
    if (label)
        ImGui::TreePop();
    return changed;
}

} // namespace property
