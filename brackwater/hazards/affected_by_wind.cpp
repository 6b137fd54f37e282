#include "hazards/affected_by_wind.h"

#include "hazards/hazard_wind.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <imgui.h>

#include <algorithm>

namespace {

constexpr const char* RESISTANCE_TOOLTIP =
    "Wind resistance: 1 means not affected\nby wind at all. 0 means full wind is\napplied on the object.";

bool resistance_row(float& resistance, const char* label)
{
    const bool changed = ImGui::SliderFloat(label, &resistance, 0.0f, 1.0f, "%.3f");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", RESISTANCE_TOOLTIP);
    // Typed values may lie outside the slider.
    if (changed)
        resistance = std::clamp(resistance, 0.0f, 1.0f);
    return changed;
}

} // namespace

RTTI_DEFINE_TYPE(AffectedByWind, core::Component);
PROPERTY_REGISTER(AffectedByWind)
{
    property::add_property(AffectedByWind::PROPERTIES, "mWindResistance", &AffectedByWind::mWindResistance, {}, {},
                           property::Inspector<float>(resistance_row));
}

void AffectedByWind::initialize()
{
    for (const auto& object : space().objects())
        if (!object->is_destroying() && object->check(HazardWind::TYPE)) {
            wind = object->get<HazardWind>();
            wind_object = object->self();
            break;
        }
    body = owner().get<phy::RigidBody>();
    if (!body)
        report_missing_object("wind body", "The object \"" + owner().name() +
                                               "\" is AffectedByWind but has no RigidBody: the wind does not push it.");
}

void AffectedByWind::update()
{
    if (!wind || !wind_object || !body)
        return;
    // Something holds the body (a player's hands, a squirrel's paws): a push now would only
    // pile up and throw it once it is let go.
    if (!body->is_enabled() || !body->is_dynamic())
        return;
    // Outside 0 to 1, as the inspector keeps it, a resistance would multiply the wind or turn it.
    const float resistance = std::clamp(mWindResistance, 0.0f, 1.0f);
    body->velocity() += wind->direction * wind->force * (1.0f - resistance) * Time::dt;
}
