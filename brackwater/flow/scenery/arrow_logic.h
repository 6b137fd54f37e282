#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

#include <vector>

// Marks a route with arrows made from the archetype "Arrow": rows along each segment between
// consecutive points, and a trail from the first point toward its own object that follows it,
// one arrow more or less per frame. Reaching the first point removes it with its segment's
// arrows. The route grows and the goal is reached through two switches set in data or in the
// inspector.
class ArrowLogic : public core::Component {
    RTTI_DECLARE_TYPE(ArrowLogic)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* ARROW_ARCHETYPE = "Arrow";
    // The trail arrows' lateral axis stands this far (90.1 degrees) about +Y from the heading.
    static constexpr float TRAIL_LATERAL_TURN = 1.5725416f;

    void initialize() override;
    void update() override;

    // Lays the arrows of every segment from this one on.
    void lay_segments(std::size_t first);
    void reach_goal();

    float mArrowOffset = 0.0f;    // spacing along a segment; 0 or less lays no arrows
    float mStartEndOffset = 0.0f; // kept free of arrows at each end of a segment
    float mYOffset = 0.0f;        // height of each arrow above its place on the route
    bool mTestGoalreached = false;
    bool mTestAddPos = false;
    glm::vec3 mTestAddVector{0.0f};

    std::vector<glm::vec3> points; // the route, in the objects' parent space
    std::vector<core::ObjectPtr> arrows; // segment by segment, in route order
    std::vector<int> arrow_counts;       // how many of arrows each segment has
    glm::vec3 reference_direction{0.0f, 0.0f, -1.0f}; // where a new arrow points before it turns
    int trail_count = 0;
    std::vector<core::ObjectPtr> trail; // from the first point outward
    // The horizontal way from the first point to the object, kept while the object stands
    // straight above the point, where there is none.
    glm::vec3 heading{0.0f, 0.0f, -1.0f};

private:
    // An arrow at a place, turned toward a direction; empty without the archetype.
    core::ObjectPtr make_arrow(const glm::vec3& place, const glm::vec3& direction);
    void step_trail(int wanted, const glm::vec3& first_point, float distance);
    void lay_out_trail(const glm::vec3& first_point);
    void clear_trail();
};
