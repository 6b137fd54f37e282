/*
 * Shows a route as arrow objects. points holds the route; lay_segments fills each segment between
 * consecutive points with evenly spaced arrows and records in arrow_counts how many each segment
 * made, so reach_goal can destroy exactly the first segment's arrows when the first point is
 * dropped. Separately, update keeps a trail of arrows running from the first point toward the
 * owner, one per whole unit of distance, grown or shrunk by one arrow a frame. The mTest fields
 * act as one-shot toggles that add a point or reach the goal.
 */
#include "flow/scenery/arrow_logic.h"

#include "framework/resource_lookup.h"
#include "player/missing_object_report.h"

#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

RTTI_DEFINE_TYPE(ArrowLogic, core::Component);
PROPERTY_REGISTER(ArrowLogic)
{
    using A = ArrowLogic;
    property::add_property(A::PROPERTIES, "mArrowOffset", &A::mArrowOffset);
    property::add_property(A::PROPERTIES, "mStartEndOffset", &A::mStartEndOffset);
    property::add_property(A::PROPERTIES, "mYOffset", &A::mYOffset);
    property::add_property(A::PROPERTIES, "mTestGoalreached", &A::mTestGoalreached);
    property::add_property(A::PROPERTIES, "mTestAddPos", &A::mTestAddPos);
    property::add_property(A::PROPERTIES, "mTestAddVector", &A::mTestAddVector);
}

namespace {

// A distance as whole units, truncated toward zero; a broken or vast one counts as none
// rather than overflowing the conversion.
int whole_units(float distance)
{
    constexpr float MOST = 1.0e9f;
    // For example, 3.7 gives 3, while -1, NaN and 2e9 all give 0; NaN fails both comparisons.
    return distance >= 0.0f && distance < MOST ? static_cast<int>(distance) : 0;
}

// Equal to the bit (a zero's sign included), so a result worked out for one stands for the other.
bool same_bits(const glm::quat& a, const glm::quat& b)
{
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

void destroy(core::ObjectPtr& arrow)
{
    if (arrow)
        arrow->destroy();
}

} // namespace

void ArrowLogic::initialize()
{
    lay_segments(0);
}

core::ObjectPtr ArrowLogic::make_arrow(const glm::vec3& place, const glm::vec3& direction)
{
    const auto archetype = resource::manager::get<core::Archetype>(ARROW_ARCHETYPE);
    const core::ObjectPtr arrow = space().add_object_from_archetype(archetype);
    // A missing archetype is reported and an empty pointer is returned; callers neither store nor
    // count it.
    if (!arrow) {
        report_missing_object(ARROW_ARCHETYPE, std::string("The data has no archetype \"") + ARROW_ARCHETYPE +
                                                   "\": the route of \"" + owner().name() + "\" shows no arrows.");
        return arrow;
    }
    math::Transform& local = arrow->transform();
    local.position = place;
    // acos gives only 0 to π, so the sign of direction.x picks the side of the turn; the clamp
    // keeps rounding from pushing the dot product outside acos's domain.
    const float turn = std::acos(std::clamp(glm::dot(reference_direction, direction), -1.0f, 1.0f));
    local.rotate_y(direction.x > 0.0f ? -turn : turn);
    return arrow;
}

void ArrowLogic::lay_segments(std::size_t first)
{
    if (points.size() < 2)
        return;
    const glm::vec3 lift(0.0f, mYOffset, 0.0f);
    // Starting at first lets the append path lay only the new segment: after a third point is
    // added, lay_segments(1) handles segment 1 to 2 alone, so arrow_counts keeps one entry per
    // segment, in order.
    for (std::size_t s = first; s + 1 < points.size(); ++s) {
        const glm::vec3 start = points[s];
        const float length = glm::distance(start, points[s + 1]);
        int count = 0;
        // A segment of no length has no direction, and a spacing of 0 or less never ends it.
        if (length > 0.0f && std::isfinite(length) && mArrowOffset > 0.0f) {
            const glm::vec3 direction = (points[s + 1] - start) / length;
            // For example, length 10, mStartEndOffset 1 and mArrowOffset 2 place arrows at 1, 3, 5
            // and 7; 9 is not below 9, so the count is 4.
            for (float along = mStartEndOffset; along < length - mStartEndOffset;) {
                if (const core::ObjectPtr arrow = make_arrow(start + along * direction + lift, direction)) {
                    arrows.push_back(arrow);
                    ++count;
                }
                const float next = along + mArrowOffset;
                if (!(next > along))
                    break; // a spacing too fine to move on at this distance
                along = next;
            }
        }
        // Pushed even when the count is 0, so entry s always belongs to segment s.
        arrow_counts.push_back(count);
    }
}

void ArrowLogic::update()
{
    if (mTestGoalreached) {
        reach_goal();
        mTestGoalreached = false;
    } else if (mTestAddPos) {
        points.push_back(mTestAddVector);
        if (points.size() >= 2)
            lay_segments(points.size() - 2);
        mTestAddPos = false;
    }
    if (points.empty())
        return;

    const glm::vec3 first_point = points.front();
    const glm::vec3 own = owner().transform().position;
    const float distance = glm::distance(own, first_point);
    const glm::vec3 flat(own.x - first_point.x, 0.0f, own.z - first_point.z);
    const float flat_length = glm::length(flat);
    if (flat_length > 0.0f && std::isfinite(flat_length))
        heading = flat / flat_length;

    // Within one unit of the first point, wanted is 0 and the trail keeps its current length.
    const int wanted = whole_units(distance);
    if (wanted != 0)
        step_trail(wanted, first_point, distance);
    lay_out_trail(first_point);
}

void ArrowLogic::step_trail(int wanted, const glm::vec3& first_point, float distance)
{
    // One arrow per frame: at distance 3.5, wanted is 3, and an empty trail reaches 3 arrows over
    // three frames.
    if (wanted < trail_count) {
        destroy(trail.back());
        trail.pop_back();
        --trail_count;
    } else if (trail_count < wanted) {
        // This placement is only temporary: lay_out_trail then moves every trail arrow to its
        // index along heading.
        const glm::vec3 place = first_point + distance * heading + glm::vec3(0.0f, mYOffset, 0.0f);
        if (const core::ObjectPtr arrow = make_arrow(place, heading)) {
            trail.push_back(arrow);
            ++trail_count;
        }
    }
}

void ArrowLogic::lay_out_trail(const glm::vec3& first_point)
{
    // The lateral direction is heading turned about the y axis by TRAIL_LATERAL_TURN.
    static const glm::quat lateral_turn = glm::angleAxis(TRAIL_LATERAL_TURN, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 lateral = lateral_turn * heading;
    // The trail's arrows mostly share one rotation, and the turn depends on nothing else: an
    // arrow with the rotation the last turned one had takes that one's result.
    glm::quat turned_from;
    glm::quat turned_to;
    bool turned = false;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        if (!trail[i])
            continue;
        math::Transform& local = trail[i]->transform();
        if (turned && same_bits(local.rotation, turned_from)) {
            local.rotation = turned_to;
        } else {
            turned_from = local.rotation;
            local.set_lateral(lateral);
            turned_to = local.rotation;
            turned = true;
        }
        // Arrow i sits i units along heading from the first point, so arrow 0 stands on the point
        // itself.
        local.position = first_point + static_cast<float>(i) * heading;
    }
}

void ArrowLogic::reach_goal()
{
    if (!points.empty()) {
        points.erase(points.begin());
        // Only a removal that leaves a point behind ends a segment; with a single point there were
        // no segments to clear.
        if (!points.empty() && !arrow_counts.empty()) {
            // A negative count is treated as 0, and the count never exceeds the arrows that exist.
            const auto count = std::min(static_cast<std::size_t>(std::max(arrow_counts.front(), 0)), arrows.size());
            std::for_each(arrows.begin(), arrows.begin() + static_cast<std::ptrdiff_t>(count), destroy);
            arrows.erase(arrows.begin(), arrows.begin() + static_cast<std::ptrdiff_t>(count));
            arrow_counts.erase(arrow_counts.begin());
        }
    }
    // The trail is emptied so that it rebuilds from zero toward the new first point.
    clear_trail();
}

void ArrowLogic::clear_trail()
{
    trail_count = 0;
    for (core::ObjectPtr& arrow : trail)
        destroy(arrow);
    trail.clear();
}
