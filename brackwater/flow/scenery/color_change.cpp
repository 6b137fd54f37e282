/*
 * Applies each recolouring rule once, at initialize, to every object the space finds by the rule's
 * name that has a textured model. Such an object takes the rule's program if one is set, then a
 * colour drawn by recolour from the rule's base and its random range.
 */
#include "flow/scenery/color_change.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(colorchange, core::Component);
PROPERTY_REGISTER(colorchange)
{
    property::add_property(colorchange::PROPERTIES, "Change_of_colors", &colorchange::Change_of_colors);
}

namespace {

math::Color recolour(const ColorProperties& rule)
{
    const math::Color& base = rule.color_to_change;
    // With componentwise_change off, one factor scales all four channels alike, alpha included;
    // for example, base (1, 0.5, 0, 1) times 0.8 gives (0.8, 0.4, 0, 0.8).
    if (!rule.componentwise_change)
        return base * random::Float(rule.random_min, rule.random_max);
    // Drawn in this order: red, green, blue, alpha.
    const float red = random::Float(rule.random_min, rule.random_max);
    const float green = random::Float(rule.random_min, rule.random_max);
    const float blue = random::Float(rule.random_min, rule.random_max);
    const float alpha = random::Float(rule.random_min, rule.random_max);
    return math::Color(red * base.r, green * base.g, blue * base.b, alpha * base.a);
}

} // namespace

void colorchange::initialize()
{
    for (const ColorProperties& rule : Change_of_colors)
        for (const core::ObjectPtr& object : space().find_all(std::string_view(rule.objects_to_change))) {
            auto* model = object ? object->get<TexturedModel>() : nullptr;
            if (!model)
                continue;
            if (rule.program_to_use)
                model->program() = rule.program_to_use;
            model->set_color(recolour(rule));
        }
}
