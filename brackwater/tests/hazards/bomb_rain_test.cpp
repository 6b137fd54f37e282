/*
 * Tests the bomb rain hazard: a SpawnRandomBombs component on "Rain" from "bomb_rain.json" drops a
 * bomb each period at a random point in its object's box, optionally under a parachute that cuts
 * the bomb's gravity scale until the bomb first collides. bombs_over runs frames and collects
 * bombs that newly appear, so tests can check their first positions, gravity, collision handlers,
 * sounds, reports and log lines. Tests change the rain's members (period, timer, archetypes,
 * parachute use) between runs, setting the timer to the period to force a drop on the next frame
 * or a large period to stop further drops.
 */
#include "hazard_scene.h"

#include "flow/demo_log.h"
#include "hazards/parachute.h"
#include "hazards/spawn_random_bombs.h"
#include "items/bomb.h"

#include <corvane/collision/collision_event.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/cloth_renderable.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace test {
namespace {

class BombRainTest : public HazardScene {
protected:
    void SetUp() override
    {
        HazardScene::SetUp();
        load("bomb_rain.json");
    }

    SpawnRandomBombs& rain() const { return component<SpawnRandomBombs>("Rain"); }

    // The bombs created over the frames run, each as it was in its first frame.
    std::vector<core::ObjectPtr> bombs_over(int frames, std::vector<glm::vec3>* first_positions = nullptr)
    {
        // Only objects named "Bomb" are collected; other archetypes such as "HeavyBomb" are found
        // by name instead.
        std::vector<core::ObjectPtr> bombs;
        // By handle: a new bomb may take the memory of one destroyed before.
        std::vector<core::ObjectPtr> known;
        // Seeding with every object present before the first frame keeps bombs that already exist
        // from counting as new.
        for (const auto& object : space().objects())
            known.push_back(object->self());
        const auto is_new = [&known](const core::GameObject& object) {
            if (std::find(known.begin(), known.end(), object.self()) != known.end())
                return false;
            // Recording the handle once seen makes each bomb count once, however many frames it
            // stays.
            known.push_back(object.self());
            return true;
        };
        for (int frame = 0; frame < frames; ++frame) {
            run_frame();
            for (const auto& object : space().objects())
                if (object->name() == "Bomb" && is_new(*object)) {
                    bombs.push_back(object->self());
                    if (first_positions)
                        first_positions->push_back(object->transform().position);
                }
        }
        return bombs;
    }

    static core::GameObject* parachute_of(const core::GameObject& bomb)
    {
        // Returns null when the bomb has no child of that name, as for bombs dropped without a
        // parachute.
        return bomb.find_child_by_name("Parachute");
    }
    static float gravity_of(const core::ObjectPtr& bomb) { return bomb->get<phy::RigidBody>()->gravity_scale(); }
};

TEST_F(BombRainTest, EveryPeriodABombAppearsInsideTheBoxAtItsHeightWithItsFuse)
{
    std::vector<glm::vec3> positions;
    // A Period of 1 s takes 60 or 61 frames, as the timer adds up frame times.
    const std::vector<core::ObjectPtr> bombs = bombs_over(61 * 10, &positions);
    ASSERT_EQ(bombs.size(), 10u);
    std::set<float> xs;
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        SCOPED_TRACE(i);
        // The box of the object's world position (5, 0, -3) and scale (4, 1, 2).
        EXPECT_GE(positions[i].x, 3.0f);
        EXPECT_LE(positions[i].x, 7.0f);
        EXPECT_GE(positions[i].z, -4.0f);
        EXPECT_LE(positions[i].z, -2.0f);
        // YOffset is expected to be 15 above the box.
        EXPECT_NEAR(positions[i].y, 15.0f, 0.01f) << "at YOffset, less one step of falling";
        EXPECT_EQ(bombs[i]->get<Bomb>()->mTimeUntilExplosion, 45.0f);
        EXPECT_TRUE(bombs[i]->get<Bomb>()->fuse_running) << "burning from the start";
        xs.insert(positions[i].x);
    }
    // More than five distinct x values among ten drops rules out a fixed spot.
    EXPECT_GT(xs.size(), 5u) << "drawn at random";
    EXPECT_EQ(sounds_played(object("Rain"), "BombWhistle"), 10u);

    // A box without width or depth drops every bomb on one spot.
    object("Rain").transform().scale = {0.0f, 1.0f, 0.0f};
    positions.clear();
    bombs_over(61 * 3, &positions);
    ASSERT_EQ(positions.size(), 3u);
    for (const glm::vec3& at : positions) {
        EXPECT_EQ(at.x, 5.0f);
        EXPECT_EQ(at.z, -3.0f);
    }
}

TEST_F(BombRainTest, AParachuteSlowsItsBombUntilTheBombTouchesSomethingThenLetsGoAndVanishes)
{
    const std::vector<core::ObjectPtr> bombs = bombs_over(61);
    ASSERT_EQ(bombs.size(), 1u);
    const core::ObjectPtr bomb = bombs[0];
    core::GameObject* parachute = parachute_of(*bomb);
    ASSERT_NE(parachute, nullptr);
    // A handle is kept because the raw pointer cannot be tested after the parachute is destroyed;
    // !canopy becomes true once it goes.
    const core::ObjectPtr canopy = parachute->self();
    EXPECT_TRUE(parachute->get<Parachute>()->is_open);
    EXPECT_NEAR(parachute->world_transform().position.y - bomb->transform().position.y, 1.5f, 1e-3f)
        << "the archetype's position is an offset from the bomb";
    // A fifth of the bomb's own gravity scale of 1.
    EXPECT_FLOAT_EQ(gravity_of(bomb), 0.2f);

    // A bomb without a parachute, dropped from the same height, for comparison.
    rain().mUseParachute = false;
    // The timer set to the period forces a drop on the very next frame.
    rain().timer = rain().mPeriod;
    const std::vector<core::ObjectPtr> free_fall = bombs_over(1);
    ASSERT_EQ(free_fall.size(), 1u);
    free_fall[0]->transform().position.x += 20.0f; // out of the other's way
    EXPECT_EQ(parachute_of(*free_fall[0]), nullptr);
    EXPECT_EQ(gravity_of(free_fall[0]), 1.0f);
    // A period of 1000 s stops further drops during the comparison.
    rain().mPeriod = 1000.0f;
    run_frames(60);
    EXPECT_GT(bomb->transform().position.y, free_fall[0]->transform().position.y + 3.0f) << "the parachute slows it";

    // Landing: the gravity comes back exactly, and the parachute goes.
    ASSERT_LE(frames_until([&] { return !canopy; }, 600), 600u);
    EXPECT_EQ(gravity_of(bomb), 1.0f);
    // No CollisionStarted handlers left means the parachute unhooked itself from its bomb on
    // landing.
    EXPECT_EQ(bomb->event_handler().handler_count(typeid(collision::CollisionStarted)), 0u);
    // A second touch changes nothing.
    spawn("Crate", bomb->transform().position + glm::vec3(0.0f, 2.0f, 0.0f));
    run_frames(60);
    EXPECT_EQ(gravity_of(bomb), 1.0f);
}

TEST_F(BombRainTest, TheParachuteTakesAFifthOfTheGravityItFindsAndGivesTheSameBack)
{
    rain().mBomb = resource::manager::get<core::Archetype>("HeavyBomb"); // gravity scale 2.5
    run_frames(61);
    rain().mPeriod = 1000.0f;
    const core::ObjectPtr bomb = space().find_object("HeavyBomb");
    ASSERT_TRUE(bomb);
    ASSERT_NE(parachute_of(*bomb), nullptr);
    const core::ObjectPtr canopy = parachute_of(*bomb)->self();
    // 2.5 times one fifth gives 0.5; landing must give back exactly 2.5.
    EXPECT_FLOAT_EQ(gravity_of(bomb), 0.5f);
    ASSERT_LE(frames_until([&] { return !canopy; }, 600), 600u);
    EXPECT_FLOAT_EQ(gravity_of(bomb), 2.5f);
}

TEST_F(BombRainTest, WithoutAGenerationSoundTheBombsStillFall)
{
    // An empty sound: the bombs still drop, and the emitter records nothing.
    rain().mBombGenerationSound = audio::SoundData{};
    EXPECT_EQ(bombs_over(61 * 3).size(), 3u);
    EXPECT_TRUE(object("Rain").get<audio::SoundEmitter>()->history().empty());
}

TEST_F(BombRainTest, AParachuteTakenAwayInTheAirStopsListeningToItsBomb)
{
    const core::ObjectPtr bomb = bombs_over(61).at(0);
    const std::type_index started = typeid(collision::CollisionStarted);
    // Counted while the parachute is attached, so one fewer afterwards shows it removed its own
    // handler.
    const std::size_t listening = bomb->event_handler().handler_count(started);
    parachute_of(*bomb)->destroy();
    run_frame();
    EXPECT_EQ(bomb->event_handler().handler_count(started), listening - 1);
    EXPECT_FLOAT_EQ(gravity_of(bomb), 0.2f) << "left as it was: the parachute is going away";

    // And one that goes with its bomb leaves nothing behind.
    rain().timer = rain().mPeriod;
    // The second bomb is destroyed together with its parachute; two frames later no "Parachute"
    // object may remain.
    const core::ObjectPtr second = bombs_over(1).at(0);
    second->destroy();
    run_frames(2);
    EXPECT_EQ(count("Parachute"), 0u);
}

TEST_F(BombRainTest, TheCanopyHangsFromTheFourCornersOfItsGridOrOfASmallerCloth)
{
    struct Case {
        unsigned resolution;
        std::size_t last; // the corner index pinned
    };
    // The grid is capped at 50: resolution 60 pins corner 49, columns above 49 keep whatever
    // pinning the cloth gave them, and resolution 1 has only corner 0.
    for (const Case c : {Case{50, 49}, Case{10, 9}, Case{60, 49}, Case{1, 0}}) {
        SCOPED_TRACE(c.resolution);
        char text[512];
        // The resolution is written into the canopy's JSON text for each case.
        std::snprintf(text, sizeof text, R"({"name": "Canopy", "components": [
            {"type": "ClothRenderable", "properties": {"Size": 2, "Resolution": %u}}, {"type": "Parachute"}]})",
                      c.resolution);
        core::GameObject& canopy = add_object(text);
        auto& cloth = *canopy.get<graphics::ClothRenderable>();
        for (std::size_t column = 0; column < c.resolution; ++column) {
            const bool corner = column == 0 || column == c.last;
            const bool beyond = column > 49; // beyond the grid: left as the cloth had it
            EXPECT_EQ(cloth.particle(0, column).is_pinned(), corner || beyond) << "(0, " << column << ")";
        }
        EXPECT_TRUE(cloth.particle(c.last, 0).is_pinned());
        EXPECT_TRUE(cloth.particle(c.last, c.last).is_pinned());
        canopy.destroy();
        // The canopy is destroyed and a frame run so the next case starts without it.
        run_frame();
    }
}

TEST_F(BombRainTest, MissingBombsOrParachutesAreToldOnceAndAPeriodOfZeroOrLessDropsNothing)
{
    rain().mParachute = nullptr;
    const std::vector<core::ObjectPtr> bare = bombs_over(61 * 2);
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(parachute_of(*bare[0]), nullptr);
    EXPECT_EQ(gravity_of(bare[0]), 1.0f);
    // Two periods without a parachute archetype give exactly one report.
    EXPECT_EQ(reports_about("\"Parachute\""), 1u);

    rain().mBomb = resource::manager::get<core::Archetype>("FuselessBomb");
    run_frames(61 * 2);
    EXPECT_EQ(count("FuselessBomb"), 0u);
    // A bomb archetype lacking the Bomb component spawns nothing and is reported once over two
    // periods.
    EXPECT_EQ(reports_about("without a Bomb component"), 1u);

    rain().mBomb = nullptr;
    EXPECT_TRUE(bombs_over(61 * 2).empty());
    EXPECT_EQ(reports_about("no bomb falls"), 1u);

    rain().mBomb = resource::manager::get<core::Archetype>("Bomb");
    // A period of zero or below must drop nothing within 120 frames.
    for (float period : {0.0f, -2.0f}) {
        rain().mPeriod = period;
        EXPECT_TRUE(bombs_over(120).empty()) << period;
    }
}

TEST_F(BombRainTest, TheLogTellsTheBombsThatFellNotThePeriodsThatPassed)
{
    const std::string under = "bomb rain: a bomb falls under a parachute";
    const std::string bare = "bomb rain: a bomb falls";
    struct Case {
        const char* rain;
        std::function<void(SpawnRandomBombs&)> change;
        std::vector<std::string> lines; // over two periods
    };
    const Case cases[] = {
        {"as in the fixture", [](SpawnRandomBombs&) {}, {under, under}},
        {"without parachutes", [](SpawnRandomBombs& rain) { rain.mUseParachute = false; }, {bare, bare}},
        {"with no Parachute archetype", [](SpawnRandomBombs& rain) { rain.mParachute = nullptr; }, {bare, bare}},
        {"with a Parachute archetype that is no parachute",
         [](SpawnRandomBombs& rain) { rain.mParachute = resource::manager::get<core::Archetype>("Crate"); },
         {bare, bare}},
        {"with no Bomb archetype", [](SpawnRandomBombs& rain) { rain.mBomb = nullptr; }, {}},
        {"with a Bomb archetype that is no bomb",
         [](SpawnRandomBombs& rain) { rain.mBomb = resource::manager::get<core::Archetype>("FuselessBomb"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rain);
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        DemoLog::set_sink([&lines](const std::string& line) {
            // Only "bomb rain" lines are kept, so other lines in the log do not disturb the
            // comparison.
            if (line.starts_with("bomb rain"))
                lines.push_back(line);
        });
        c.change(rain());
        add_object(R"({"name": "Log", "components": [{"type": "DemoLog"}]})");
        run_frames(61 * 2);
        // The sink captures lines by reference, so it is cleared before that vector goes out of
        // scope at the end of the iteration.
        DemoLog::set_sink({});
        // Two periods give one line per bomb actually dropped, none when no bomb falls.
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace test
