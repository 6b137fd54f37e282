/*
 * Tests ArrowLogic, which lays arrow objects along the segments between route points and a trail
 * of arrows from the guide object toward the first point. Points are added through the component's
 * test switches, each taking one frame, and goals are signalled through mTestGoalreached. The
 * tests check arrows per segment and their places, the direction of each arrow's nose, how the
 * trail grows or shrinks by one arrow per frame, and what reaching a goal drops. A last test shows
 * that without the Arrow archetype the route is kept and the missing archetype is reported once.
 */
#include "scenery_scene.h"

#include "flow/scenery/arrow_logic.h"

#include <corvane/core/archetype.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <vector>

namespace test {
namespace {

class ArrowsTest : public SceneryScene {
protected:
    ArrowLogic& guide() const { return component<ArrowLogic>("Guide"); }
    core::GameObject& guide_object() const { return object("Guide"); }

    // Appends a point through the component's switch, which takes one frame.
    void add_point(const glm::vec3& point)
    {
        // The vector is set before the flag so that the frame that sees the flag appends this
        // point.
        guide().mTestAddVector = point;
        guide().mTestAddPos = true;
        run_frame();
    }
    void stand_at(const glm::vec3& position) { guide_object().transform().position = position; }
    // The arrows the space still holds (destroyed ones go at the end of their frame).
    std::size_t arrows_in_space() const { return space().find_all(std::string_view("Arrow")).size(); }
};

TEST_F(ArrowsTest, SegmentsGetArrowsSpacedAlongThemClearOfTheirEnds)
{
    // counts holds arrows per segment, in route order; first_segment_places holds distances from
    // the first point.
    struct Case {
        const char* what;
        float offset;
        float start_end;
        std::vector<glm::vec3> route;
        std::vector<int> counts;
        std::vector<float> first_segment_places; // along the first segment
    };
    const Case cases[] = {
        {"every unit from half a unit in", 1.0f, 0.5f, {{0, 0, 0}, {4, 0, 0}}, {3}, {0.5f, 1.5f, 2.5f}},
        {"two segments, each its own row", 1.0f, 0.5f, {{0, 0, 0}, {4, 0, 0}, {4, 0, -2.5f}}, {3, 2}, {0.5f, 1.5f, 2.5f}},
        {"a segment no longer than both ends", 1.0f, 2.0f, {{0, 0, 0}, {0, 0, 4}}, {0}, {}},
        {"no free ends", 2.0f, 0.0f, {{0, 0, 0}, {0, 0, -5}}, {3}, {0.0f, 2.0f, 4.0f}},
        {"a spacing of 0 lays none", 0.0f, 0.5f, {{0, 0, 0}, {4, 0, 0}}, {0}, {}},
        {"a negative spacing lays none", -1.0f, 0.5f, {{0, 0, 0}, {4, 0, 0}}, {0}, {}},
        {"coincident points lay none", 1.0f, -1.0f, {{1, 0, 1}, {1, 0, 1}, {3, 0, 1}}, {0, 4}, {}},
        {"a spacing too fine to move on", 1.0e-9f, 0.5f, {{0, 0, 0}, {4, 0, 0}}, {1}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game per case, so no arrows or points carry over.
        game = std::make_unique<space::Game>();
        load("route.json");
        guide().mArrowOffset = c.offset;
        guide().mStartEndOffset = c.start_end;
        stand_at(c.route.front()); // right on the first point: no trail
        for (const glm::vec3& point : c.route)
            add_point(point);
        EXPECT_EQ(guide().arrow_counts, c.counts);
        ASSERT_EQ(guide().arrows.size(), arrows_in_space());
        for (std::size_t i = 0; i < c.first_segment_places.size(); ++i) {
            const math::Transform& arrow = guide().arrows[i]->transform();
            const glm::vec3 way = glm::normalize(c.route[1] - c.route[0]);
            // Arrows also sit 0.25 above the segment.
            const glm::vec3 place = c.route[0] + c.first_segment_places[i] * way + glm::vec3(0.0f, 0.25f, 0.0f);
            EXPECT_LT(glm::distance(arrow.position, place), 1e-5f) << "arrow " << i;
        }
        for (const core::ObjectPtr& arrow : guide().arrows)
            EXPECT_TRUE(is_finite(arrow->transform().position));
        EXPECT_TRUE(guide().trail.empty());
    }
}

TEST_F(ArrowsTest, ANewArrowPointsItsNoseAlongItsSegment)
{
    for (const glm::vec3 way : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                                glm::vec3(0.6f, 0, 0.8f), glm::vec3(-0.8f, 0, -0.6f)}) {
        SCOPED_TRACE(testing::Message() << way.x << ", " << way.z);
        game = std::make_unique<space::Game>();
        load("route.json");
        add_point({0, 0, 0});
        add_point(3.0f * way);
        ASSERT_FALSE(guide().arrows.empty());
        for (const core::ObjectPtr& arrow : guide().arrows)
            EXPECT_LT(glm::distance(-arrow->transform().forward(), way), 1e-5f) << "its local -Z";
    }
}

TEST_F(ArrowsTest, TheTrailFollowsTheTruncatedDistanceOneArrowAFrame)
{
    load("route.json");
    stand_at({3.9f, 0.0f, 0.0f});
    // The trail grows while this point is added, so it already holds one arrow.
    add_point({0.0f, 0.0f, 0.0f}); // the first frame already grows the trail
    struct Step {
        glm::vec3 stand;
        std::vector<std::size_t> sizes; // after each following frame
    };
    const Step steps[] = {
        {{3.9f, 0.0f, 0.0f}, {2, 3, 3}},
        {{1.5f, 0.0f, 0.0f}, {2, 1, 1}},
        {{0.5f, 0.0f, 0.0f}, {1, 1}}, // within a unit: the trail is not stepped
        {{0.0f, 0.0f, 2.5f}, {2, 2}},
        {{1.0e30f, 0.0f, 0.0f}, {2, 2}}, // too far to count: left as it is
        {{0.0f, 0.0f, 0.9f}, {2}},
        {{0.0f, 2.0f, 0.0f}, {2, 2}}, // 3-D distance; straight above keeps the last way
    };
    EXPECT_EQ(guide().trail.size(), 1u);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.stand.x << ", " << step.stand.y << ", " << step.stand.z);
        stand_at(step.stand);
        for (std::size_t expected : step.sizes) {
            run_frame();
            EXPECT_EQ(guide().trail.size(), expected);
            // trail_count must follow the trail's size frame by frame.
            EXPECT_EQ(guide().trail_count, static_cast<int>(expected));
        }
        EXPECT_TRUE(guide().arrows.empty()) << "one point, no segment";
    }
    // The last way was toward +Z: the trail stands one unit apart from the point along it,
    // at the point's height, its lateral axis a little over a quarter turn from it.
    for (std::size_t i = 0; i < guide().trail.size(); ++i) {
        const math::Transform& arrow = guide().trail[i]->transform();
        EXPECT_LT(glm::distance(arrow.position, glm::vec3(0.0f, 0.0f, static_cast<float>(i))), 1e-6f);
        EXPECT_NEAR(glm::dot(arrow.lateral(), glm::vec3(0.0f, 0.0f, 1.0f)), std::cos(1.5725416f), 1e-4f);
        EXPECT_GT(glm::dot(arrow.lateral(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.99f);
    }
    // One more frame lets arrows destroyed by the shrinking leave the space, so the space and the
    // trail agree.
    run_frame();
    EXPECT_EQ(arrows_in_space(), guide().trail.size());
}

TEST_F(ArrowsTest, ReachingTheGoalDropsTheFirstPointItsArrowsAndTheTrail)
{
    load("route.json");
    stand_at({0.0f, 0.0f, 5.0f});
    add_point({0.0f, 0.0f, 0.0f});
    add_point({4.0f, 0.0f, 0.0f});
    add_point({4.0f, 0.0f, -3.0f});
    // Six frames bring the trail to the truncated distance of 5 from (0, 0, 5) to the origin.
    run_frames(6);
    ASSERT_EQ(guide().arrow_counts, (std::vector<int>{3, 2}));
    ASSERT_EQ(guide().trail.size(), 5u);
    // Copies the second segment's arrows to show they are kept as the same objects after the goal.
    const std::vector<core::ObjectPtr> second_row(guide().arrows.begin() + 3, guide().arrows.end());

    guide().mTestGoalreached = true;
    run_frame();
    EXPECT_EQ(guide().points, (std::vector<glm::vec3>{{4, 0, 0}, {4, 0, -3}}));
    EXPECT_EQ(guide().arrow_counts, std::vector<int>{2});
    EXPECT_EQ(guide().arrows, second_row);
    EXPECT_EQ(guide().trail.size(), 1u) << "emptied, then grown again toward the new first point";
    EXPECT_FALSE(guide().mTestGoalreached);
    // Two kept segment arrows plus the one new trail arrow.
    EXPECT_EQ(arrows_in_space(), 3u);
    run_frames(10);
    // From (0, 0, 5) to (4, 0, 0) is √41 ≈ 6.4, truncated to 6.
    EXPECT_EQ(guide().trail.size(), 6u) << "6.4 units from (4, 0, 0)";

    // Two goals empty the remaining points; the third arrives with none left and must leave
    // nothing.
    for (int goal = 0; goal < 3; ++goal) {
        guide().mTestGoalreached = true;
        run_frame();
    }
    EXPECT_TRUE(guide().points.empty());
    EXPECT_TRUE(guide().trail.empty());
    EXPECT_EQ(arrows_in_space(), 0u) << "the last point's goal leaves nothing behind";
}

TEST_F(ArrowsTest, WithoutTheArrowArchetypeTheRouteIsKeptAndSaidOnce)
{
    auto& archetypes = resource::manager::detail::impl::instance.resources[&core::Archetype::TYPE];
    // Erases the Arrow archetype from the shared resource table before the level loads.
    archetypes.erase(resource::manager::detail::find(archetypes, ArrowLogic::ARROW_ARCHETYPE));
    load("route.json");
    stand_at({0.0f, 0.0f, 3.0f});
    add_point({0.0f, 0.0f, 0.0f});
    add_point({4.0f, 0.0f, 0.0f});
    run_frames(5);
    EXPECT_EQ(guide().points.size(), 2u);
    EXPECT_EQ(guide().arrow_counts, std::vector<int>{0});
    EXPECT_TRUE(guide().trail.empty());
    // One message box and one report naming the archetype, though five frames ran.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(reports_of("\"Arrow\""), 1u);
}

} // namespace
} // namespace test
