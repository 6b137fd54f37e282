/*
 * Drives the level's wind. initialize fetches the grass shader program and draws the first wind.
 * Each update while enabled advances the timer, turns the direction from the last wind's toward
 * the current one over TURN_TIME, sets the force from half a sine over the wind's duration, draws
 * the next wind once the duration is spent, and hands the direction to the grass shader. new_gust
 * keeps the old target as previous_direction, draws a new horizontal one, and picks gust or weak
 * ranges by mGustProbability. Two inspector rows replace the default widgets: a probability
 * slider, and the enabled box with readouts of the live wind.
 */
#include "hazards/hazard_wind.h"

#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/random/random.h>

#include <glm/geometric.hpp>

#include <imgui.h>

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;
// Blends shorter than this have no direction to speak of.
constexpr float SHORTEST_BLEND = 1e-6f;

bool probability_row(float& probability, const char* label)
{
    // The slider keeps the value in [0, 1] and shows three decimals; the return value tells the
    // inspector whether it changed.
    const bool changed = ImGui::SliderFloat(label, &probability, 0.0f, 1.0f, "%.3f");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", label);
    return changed;
}

// The check box, then what the wind is doing now.
bool enabled_row(bool& enabled, const char* label, HazardWind& wind)
{
    const bool changed = property::PropertyTraits<bool>::to_gui(enabled, label);
    ImGui::Text("Current force: %f", static_cast<double>(wind.force));
    ImGui::Text("Target force: %f", static_cast<double>(wind.peak_force));
    ImGui::Text("Current duration: %f", static_cast<double>(wind.duration));
    ImGui::Text("Timer: %f", static_cast<double>(wind.timer));
    // The direction is a unit vector (or zero before the first turn), so this shows the force laid
    // along it.
    const glm::vec3 power = wind.force * wind.direction;
    ImGui::Text("Wind power: (%f, %f, %f)", static_cast<double>(power.x), static_cast<double>(power.y),
                static_cast<double>(power.z));
    return changed;
}

} // namespace

RTTI_DEFINE_TYPE(HazardWind, core::Component);
PROPERTY_REGISTER(HazardWind)
{
    using W = HazardWind;
    property::add_property(W::PROPERTIES, "mWeakMinForce", &W::mWeakMinForce);
    property::add_property(W::PROPERTIES, "mWeakMaxForce", &W::mWeakMaxForce);
    property::add_property(W::PROPERTIES, "mGustMinForce", &W::mGustMinForce);
    property::add_property(W::PROPERTIES, "mGustMaxForce", &W::mGustMaxForce);
    property::add_property(W::PROPERTIES, "mMinWeakTime", &W::mMinWeakTime);
    property::add_property(W::PROPERTIES, "mMaxWeakTime", &W::mMaxWeakTime);
    property::add_property(W::PROPERTIES, "mMinGustTime", &W::mMinGustTime);
    property::add_property(W::PROPERTIES, "mMaxGustTime", &W::mMaxGustTime);
    property::add_property(W::PROPERTIES, "mGustProbability", &W::mGustProbability, {}, {},
                           property::Inspector<float>(probability_row));
    // The owner inspector receives the HazardWind itself, so the row can read its live state.
    property::add_property_with_owner_inspector(W::PROPERTIES, "mEnabled", &W::mEnabled, enabled_row);
}

void HazardWind::initialize()
{
    // A missing program does not stop the wind: only the shader update further down is skipped.
    grass = resource::manager::get<Program>(GRASS_PROGRAM);
    if (!grass)
        report_missing_object("grass program", std::string("There is no shader program \"") + GRASS_PROGRAM +
                                                   "\": the wind blows, but the grass does not bend.");
    // Drawn here so the first update already has a duration and peak force.
    new_gust();
}

void HazardWind::new_gust()
{
    // Taken before the new draw; on the first call it is the zero vector.
    previous_direction = target_direction;
    // The first draw goes to z, the second to x.
    const float a = random::Float(-1.0f, 1.0f);
    const float b = random::Float(-1.0f, 1.0f);
    // Dividing by the length gives a unit horizontal vector: a = 0.3, b = 0.4 gives length 0.5 and
    // direction (0.8, 0, 0.6).
    const float length = std::sqrt(a * a + b * b);
    // A draw of nothing has no direction: the wind keeps the last one.
    if (length > 0.0f)
        target_direction = glm::vec3(b, 0.0f, a) / length;

    // True with the given probability, so 0 never gives gusts.
    gust = random::Bool(mGustProbability);
    if (gust) {
        peak_force = random::Float(mGustMinForce, mGustMaxForce);
        duration = random::Float(mMinGustTime, mMaxGustTime);
    } else {
        peak_force = random::Float(mWeakMinForce, mWeakMaxForce);
        duration = random::Float(mMinWeakTime, mMaxWeakTime);
    }
}

void HazardWind::update()
{
    if (!mEnabled)
        return;
    timer += Time::dt;
    // Once past TURN_TIME the target direction holds for the rest of the wind.
    if (timer > TURN_TIME) {
        direction = target_direction;
    } else {
        // Since TURN_TIME is 1, the timer serves directly as the blend fraction: at 0.25 s the
        // blend is three quarters previous, one quarter target.
        const glm::vec3 blend = previous_direction + (target_direction - previous_direction) * timer;
        // Opposite directions blend through nothing half-way: the last direction holds there.
        if (glm::length(blend) > SHORTEST_BLEND)
            direction = glm::normalize(blend);
    }
    // A wind without duration has no force; the next one starts at once.
    force = duration > 0.0f ? std::sin(PI * timer / duration) * peak_force : 0.0f;
    // E.g. duration 4, peak 10: the force is 10 at timer 2 and near 0 at 4. The timer is reset
    // before the draw, so the next wind's sine and turn start from their beginning.
    if (timer >= duration) {
        timer = 0.0f;
        new_gust();
    }
    if (grass) {
        // Bound before the uniform is set, every frame, so the grass follows this frame's
        // direction.
        grass->bind();
        grass->set_uniform(WIND_UNIFORM, direction);
    }
}
