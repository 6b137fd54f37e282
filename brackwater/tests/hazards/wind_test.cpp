/*
 * Tests HazardWind over simulated frames: the force curve of each wind, how its direction turns,
 * how it pushes AffectedByWind bodies through their RigidBody, and how it feeds the "grass"
 * program's windPower uniform. Scenes come from "calm.json" or "wind.json", and run_frames
 * advances the game in steps of DT. Between frames the tests read and overwrite the wind's public
 * fields directly, call new_gust to start a wind at once, and in places change Time::dt or the
 * resource manager's program table.
 */
#include "hazard_scene.h"

#include "hazards/affected_by_wind.h"
#include "hazards/hazard_wind.h"

#include <corvane/application/time.h>
#include <corvane/graphics/program.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace test {
namespace {

class WindTest : public HazardScene {
protected:
    HazardWind& wind() const { return component<HazardWind>("Wind"); }
    glm::vec3 velocity(std::string_view name) const { return component<phy::RigidBody>(name).velocity(); }
    static Program& grass() { return *resource::manager::get<Program>("grass"); }
    static bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(WindTest, ByDefaultTheWindIsStillAndTouchesNeitherGrassNorBodies)
{
    load("calm.json");
    run_frames(300);
    // In the calm scene the force stays 0, the body never moves, and the grass program is never
    // bound nor given windPower.
    EXPECT_EQ(wind().force, 0.0f);
    EXPECT_EQ(velocity("Full"), glm::vec3(0.0f));
    EXPECT_EQ(grass().uniform<glm::vec3>("windPower"), nullptr);
    EXPECT_EQ(grass().bind_count(), 0u);
}

TEST_F(WindTest, AWindsForceSwellsAndDiesAsHalfASineAndTheNextWindStartsWhenItEnds)
{
    load("wind.json"); // gusts only: peak 10, four seconds
    const glm::vec3 first = wind().target_direction;
    EXPECT_NEAR(glm::length(first), 1.0f, 1e-5f);
    EXPECT_EQ(first.y, 0.0f);
    struct Sample {
        int frame;
        float force;
    };
    int frame = 0;
    // The expected force is 10 · sin(π·t/4) for a four-second wind: at t = 1 s (60 frames) it is
    // 10 · sin(π/4) ≈ 7.071, at 2 s it is the peak 10, and at 3 s it is back to 7.071.
    for (const Sample s : {Sample{60, 7.0710678f}, Sample{120, 10.0f}, Sample{180, 7.0710678f}}) {
        run_frames(static_cast<std::uint64_t>(s.frame - frame));
        frame = s.frame;
        EXPECT_NEAR(wind().force, s.force, 0.01f) << "at frame " << s.frame;
    }
    // A change of target direction marks the next wind, so frame plus next must be about 240
    // frames, which is 4 s at DT.
    const std::uint64_t next = frames_until([&] { return wind().target_direction != first; }, 100);
    EXPECT_NEAR(static_cast<float>(frame) + static_cast<float>(next), 240.0f, 1.0f) << "in the frame 4 s are reached";
    // Frame times add up to a little past the end at most: the force is nearly back to 0.
    EXPECT_NEAR(wind().force, 0.0f, 10.0f * std::sin(3.1415927f * DT / 4.0f));
    // The new wind starts with its timer at 0, and it is a gust again because this scene has gusts
    // only.
    EXPECT_EQ(wind().timer, 0.0f);
    EXPECT_TRUE(wind().gust);
}

TEST_F(WindTest, TheDirectionTurnsAlongTheNormalisedBlendWithinASecondAndBendsTheGrass)
{
    load("wind.json");
    // After 241 frames the first four-second wind has ended and the second one has begun.
    run_frames(241); // into the second wind
    const glm::vec3 from = wind().previous_direction;
    const glm::vec3 to = wind().target_direction;
    ASSERT_NE(from, to);
    std::uint64_t binds = grass().bind_count();
    for (int frame = 0; frame < 70; ++frame) {
        run_frame();
        const float timer = wind().timer;
        // During the first second of a wind, the direction must equal exactly normalize(from + (to
        // − from)·timer); after that second it equals the target direction.
        if (timer <= 1.0f)
            EXPECT_EQ(wind().direction, glm::normalize(from + (to - from) * timer)) << timer;
        else
            EXPECT_EQ(wind().direction, to) << timer;
        ASSERT_NE(grass().uniform<glm::vec3>("windPower"), nullptr);
        // The uniform carries the unit direction, not scaled by the force.
        EXPECT_EQ(*grass().uniform<glm::vec3>("windPower"), wind().direction) << "the direction alone";
        // The grass program is bound exactly once per frame.
        EXPECT_EQ(grass().bind_count(), ++binds);
    }
}

TEST_F(WindTest, BodiesArePushedByTheWindLessTheirResistanceButNotWhileHeld)
{
    load("wind.json");
    // After 150 frames (2.5 s) the bodies have gathered enough push to compare.
    run_frames(150);
    const glm::vec3 full = velocity("Full");
    EXPECT_GT(glm::length(full), 1.0f);
    EXPECT_EQ(full.y, 0.0f) << "the wind is horizontal";
    // The "Half" body moves at exactly half the velocity of "Full", which agrees with a push
    // scaled by one minus the resistance.
    EXPECT_NEAR(glm::distance(velocity("Half"), full * 0.5f), 0.0f, 1e-4f);
    EXPECT_EQ(velocity("Still"), glm::vec3(0.0f));
    EXPECT_EQ(velocity("Held"), glm::vec3(0.0f)) << "a body held still gathers no push to let loose later";

    // Once let go, it is pushed like the others.
    component<phy::RigidBody>("Held").set_dynamic_state(true);
    run_frames(10);
    EXPECT_GT(glm::length(velocity("Held")), 0.0f);
}

// The push stays far below the bodies' speed cap, which would hide a resistance that multiplies
// it, and for a second, before the bodies could reach each other.
TEST_F(WindTest, AResistanceBeyondZeroToOneActsAsItsNearestEnd)
{
    struct Case {
        float resistance;
        float share; // of the push on a body of resistance 0
    };
    // A resistance of 1.5 acts as 1 and gets no push, while −1 acts as 0 and gets the full push.
    const Case cases[] = {{1.5f, 0.0f}, {-1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resistance);
        // Each case rebuilds the fixture so that no velocity or wind state carries over from the
        // previous case.
        TearDown();
        SetUp();
        load("wind.json");
        component<AffectedByWind>("Half").mWindResistance = c.resistance;
        run_frames(60);
        ASSERT_GT(glm::length(velocity("Full")), 1.0f);
        EXPECT_NEAR(glm::distance(velocity("Half"), velocity("Full") * c.share), 0.0f, 1e-4f);
    }
}

TEST_F(WindTest, EnablingFreezesAndResumesTheWind)
{
    load("wind.json");
    run_frames(60);
    // Disabling the wind must keep its force and direction frozen.
    wind().mEnabled = false;
    const float force = wind().force;
    const glm::vec3 pushed = velocity("Full");
    run_frames(60);
    EXPECT_EQ(wind().force, force) << "kept, but...";
    // Over the next 60 frames (1 s) "Full" still gains about direction · force, so the bodies are
    // still pushed by the frozen force.
    EXPECT_NEAR(glm::distance(velocity("Full"), pushed + wind().direction * force * 1.0f), 0.0f, 0.25f);
    const float timer = wind().timer;
    wind().mEnabled = true;
    run_frame();
    // Once re-enabled, the timer advances by a single DT from the value it held while frozen.
    EXPECT_NEAR(wind().timer, timer + DT, 1e-6f) << "resumes where it stood";
}

TEST_F(WindTest, WindsWithoutDurationOrDirectionGiveNoNaN)
{
    load("wind.json");
    // Both duration bounds 0: no force, and a new wind every frame.
    wind().mMinGustTime = 0.0f;
    wind().mMaxGustTime = 0.0f;
    wind().new_gust();
    for (int frame = 0; frame < 30; ++frame) {
        const glm::vec3 before = wind().target_direction;
        run_frame();
        EXPECT_EQ(wind().force, 0.0f);
        EXPECT_NE(wind().target_direction, before) << "the next wind, at once";
        EXPECT_TRUE(finite(wind().direction));
    }
    EXPECT_TRUE(finite(velocity("Full")));

    // Opposite directions blend through nothing half-way: the last direction holds.
    wind().mMinGustTime = wind().mMaxGustTime = 4.0f;
    wind().new_gust();
    // At timer 0.5 the blend of (1,0,0) and (−1,0,0) is the zero vector, and normalizing it would
    // give NaN; the wind must keep the direction it had instead.
    wind().previous_direction = {1.0f, 0.0f, 0.0f};
    wind().target_direction = {-1.0f, 0.0f, 0.0f};
    wind().direction = {0.6f, 0.0f, 0.8f};
    wind().timer = 0.25f;
    // A step of 0.25 s takes the timer from 0.25 straight to the half-way point at 0.5.
    Time::dt = 0.25f;
    run_frame();
    EXPECT_EQ(wind().timer, 0.5f);
    EXPECT_EQ(wind().direction, glm::vec3(0.6f, 0.0f, 0.8f));
    // DT is restored so that the fixture runs at its usual step again.
    Time::dt = DT;
}

TEST_F(WindTest, GustProbabilityChoosesBetweenGustsAndWeakWinds)
{
    load("calm.json");
    HazardWind& w = wind();
    w.mWeakMinForce = 1.0f;
    w.mWeakMaxForce = 2.0f;
    w.mGustMinForce = 5.0f;
    w.mGustMaxForce = 6.0f;
    w.mMinWeakTime = 1.0f;
    w.mMaxWeakTime = 1.5f;
    w.mMinGustTime = 3.0f;
    w.mMaxGustTime = 4.0f;
    // A probability of 1 must choose a gust every time and 0 a weak wind every time. Gusts must
    // lie within [5, 6] in force and [3, 4] s in duration; weak winds within [1, 2] in force and 1
    // to 2 s in duration, which is looser than their 1.5 s maximum.
    for (const float probability : {1.0f, 0.0f}) {
        SCOPED_TRACE(probability);
        w.mGustProbability = probability;
        for (int i = 0; i < 20; ++i) {
            w.new_gust();
            EXPECT_EQ(w.gust, probability == 1.0f);
            const float low = w.gust ? 5.0f : 1.0f;
            const float shortest = w.gust ? 3.0f : 1.0f;
            EXPECT_GE(w.peak_force, low);
            EXPECT_LE(w.peak_force, low + 1.0f);
            EXPECT_GE(w.duration, shortest);
            EXPECT_LE(w.duration, shortest + 1.0f);
        }
    }
}

TEST_F(WindTest, MissingGrassBodiesAndWindsAreToldOnceAndSkipped)
{
    // The "grass" program is taken out of the resource manager's table before the scene loads, so
    // the wind finds no grass program.
    auto& programs = resource::manager::detail::impl::instance.resources[&Program::TYPE];
    programs.erase(resource::manager::detail::find(programs, "grass"));
    load("wind.json");
    add_object(R"({"name": "Bodiless", "components": [{"type": "AffectedByWind"}]})");
    add_object(R"({"name": "AlsoBodiless", "components": [{"type": "AffectedByWind"}]})");
    run_frames(60);
    // Over 60 frames the missing program is reported once, and the two bodiless objects share a
    // single report.
    EXPECT_EQ(reports_about("\"grass\""), 1u);
    EXPECT_EQ(reports_about("has no RigidBody"), 1u) << "told once for all";
    EXPECT_GT(glm::length(velocity("Full")), 0.0f) << "the wind still blows";

    // A wind that is gone pushes nothing any more.
    object("Wind").destroy();
    run_frame();
    const glm::vec3 pushed = velocity("Full");
    run_frames(30);
    // The velocity stays exactly the same once the wind object is destroyed.
    EXPECT_EQ(velocity("Full"), pushed);
}

} // namespace
} // namespace test
