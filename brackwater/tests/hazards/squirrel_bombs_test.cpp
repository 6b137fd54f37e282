/*
 * Drives a loaded squirrel level frame by frame and checks how SquirrelBombSpawner and
 * SquirrelBombManager drop bombs. A squirrel carries a frozen bomb down (body off, fuse still),
 * lets it go at the bottom with its fuse burning, and climbs back; it drops either on its own
 * Period or on the manager's orders. The helpers read the spawners' public flags after each frame:
 * orphans finds frozen bombs that nobody is carrying, and drops_over records which squirrels began
 * a trip in each frame. Looping tests call TearDown and SetUp again so that each case starts from
 * a freshly loaded level.
 */
#include "hazard_scene.h"

#include "hazards/squirrel_bomb_manager.h"
#include "hazards/squirrel_bomb_spawner.h"
#include "items/bomb.h"
#include "player/pick_event.h"
#include "player/player_pick_throw.h"

#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <string>
#include <vector>

namespace test {
namespace {

class SquirrelBombsTest : public HazardScene {
protected:
    void SetUp() override
    {
        // The base scene is set up first, and the squirrel level is then loaded into it.
        HazardScene::SetUp();
        load("squirrels.json");
    }

    SquirrelBombSpawner& squirrel(std::string_view name) const { return component<SquirrelBombSpawner>(name); }
    // The manager is looked up as a component of the object named "Manager", just as each squirrel
    // is looked up by its own object name.
    SquirrelBombManager& manager() const { return component<SquirrelBombManager>("Manager"); }

    // A bomb is frozen when its body is off or its fuse stands still.
    static bool frozen(const core::GameObject& bomb)
    {
        // Either condition is enough, so a bomb whose body is on but whose fuse is still counts as
        // frozen.
        return !bomb.get<phy::RigidBody>()->is_enabled() || !bomb.get<Bomb>()->fuse_running;
    }
    // Frozen bombs that no squirrel is carrying down right now.
    std::size_t orphans() const
    {
        std::size_t found = 0;
        for (const auto& object : space().objects()) {
            if (object->name() != "Bomb" || !frozen(*object))
                continue;
            // A frozen bomb counts as carried only while some squirrel is moving, descending and
            // holding this very bomb. A frozen bomb still held on the climb back, or after the
            // squirrel has stopped, is counted as an orphan.
            bool carried = false;
            for (const char* name : {"Left", "Right", "Solo"}) {
                const SquirrelBombSpawner& s = squirrel(name);
                carried |= s.moving && s.descending && s.bomb == object->self();
            }
            found += carried ? 0 : 1;
        }
        return found;
    }
    // The squirrels that started a drop in each frame run, as "Left", "Right" or "Left+Right".
    std::vector<std::string> drops_over(int frames)
    {
        std::vector<std::string> drops;
        // Seeded from the state before the first frame, so a squirrel already on its way is not
        // reported as a new drop.
        bool was_moving[2] = {squirrel("Left").moving, squirrel("Right").moving};
        for (int frame = 0; frame < frames; ++frame) {
            run_frame();
            std::string started;
            const char* names[2] = {"Left", "Right"};
            for (int i = 0; i < 2; ++i) {
                const bool moving = squirrel(names[i]).moving;
                // Only the frame in which moving turns from false to true counts, so one trip is
                // reported once.
                if (moving && !was_moving[i])
                    started += started.empty() ? names[i] : std::string("+") + names[i];
                was_moving[i] = moving;
            }
            if (!started.empty())
                drops.push_back(started);
        }
        return drops;
    }
};

TEST_F(SquirrelBombsTest, ASquirrelCarriesAFrozenBombDownLetsItGoAtTheBottomAndClimbsBack)
{
    SquirrelBombSpawner& solo = squirrel("Solo");
    core::GameObject& body = object("Solo");
    // Counts the frames until the squirrel starts moving, giving up after 100.
    const std::uint64_t start = frames_until([&] { return solo.moving; }, 100);
    EXPECT_NEAR(static_cast<float>(start), 60.0f, 1.0f) << "one Period after the level starts";
    const core::ObjectPtr bomb = solo.bomb;
    ASSERT_TRUE(bomb);
    EXPECT_EQ(sounds_played(body, "SquirrelChatter"), 1u);
    const glm::vec3 offset(0.0f, -0.8f, 0.5f); // BombZOffset in front, 0.8 of its height scale below

    // On the way down the bomb keeps its place under the squirrel, body off, fuse still.
    for (int frame = 1; frame < 120; ++frame) {
        // The offset is checked one axis at a time with a tolerance, so float drift over 120
        // frames does not fail the test.
        const glm::vec3 at = bomb->transform().position - body.transform().position;
        ASSERT_NEAR(at.x - offset.x, 0.0f, 1e-4f) << frame;
        ASSERT_NEAR(at.y - offset.y, 0.0f, 1e-4f) << frame;
        ASSERT_NEAR(at.z - offset.z, 0.0f, 1e-4f) << frame;
        EXPECT_FALSE(bomb->get<phy::RigidBody>()->is_enabled());
        EXPECT_EQ(bomb->get<Bomb>()->fuse_elapsed, 0.0f);
        run_frame();
    }
    // A linear descent from 10 to 2 over 120 frames sits at 10 − 8·119/120 ≈ 2.067 after 119 of
    // them.
    EXPECT_NEAR(body.transform().position.y, 10.0f - 8.0f * 119.0f / 120.0f, 1e-3f) << "a straight way down";

    // At the bottom, after TimeToMove: the bomb falls, its fuse burning from BombDuration.
    ASSERT_LE(frames_until([&] { return !solo.descending; }, 3), 3u);
    EXPECT_EQ(body.transform().position.y, 2.0f);
    EXPECT_TRUE(bomb->get<phy::RigidBody>()->is_enabled());
    EXPECT_TRUE(bomb->get<Bomb>()->fuse_running);
    EXPECT_EQ(bomb->get<Bomb>()->mTimeUntilExplosion, 45.0f);
    const float released_y = bomb->transform().position.y;
    run_frames(30);
    EXPECT_LT(bomb->transform().position.y, released_y) << "falling on its own";
    EXPECT_GT(bomb->get<Bomb>()->fuse_elapsed, 0.0f);

    // Back up in TimeToMove, then idle for a Period before the next drop.
    const std::uint64_t climb = frames_until([&] { return !solo.moving; }, 200) + 30;
    // The 30 frames already run after the release are added in, so the climb is timed from the
    // moment the bomb was let go. That comes to about 120 frames, the same length as the way down.
    EXPECT_NEAR(static_cast<float>(climb), 120.0f, 2.0f);
    EXPECT_EQ(body.transform().position.y, 10.0f);
    EXPECT_NEAR(static_cast<float>(frames_until([&] { return solo.moving; }, 100)), 60.0f, 1.0f);
    // One chatter per drop: the first trip and this second one.
    EXPECT_EQ(sounds_played(body, "SquirrelChatter"), 2u);
}

TEST_F(SquirrelBombsTest, WithoutASpawnSoundTheSquirrelStillDrops)
{
    SquirrelBombSpawner& solo = squirrel("Solo");
    // An empty SoundData stands for no spawn sound at all.
    solo.mSpawnSound = audio::SoundData{};
    ASSERT_LE(frames_until([&] { return solo.moving; }, 100), 100u);
    EXPECT_TRUE(solo.bomb);
    EXPECT_EQ(count("Bomb"), 1u);
    // Nothing was played, yet the bomb was still made.
    EXPECT_TRUE(object("Solo").get<audio::SoundEmitter>()->history().empty());
}

TEST_F(SquirrelBombsTest, TheManagerDropsWithOneSquirrelInTurnThenWithBothAndOnlyTheSecondIsHeard)
{
    struct Case {
        int count_until_both;
        std::size_t singles; // orders dropped by one squirrel before both drop on every order
    };
    // count_until_both 3 gives three single orders. Both 0 and 1 give one, so the first order is
    // always dropped by a single squirrel.
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.count_until_both);
        TearDown();
        SetUp();
        manager().mCountUntilBoth = c.count_until_both;
        // 60 × 5 × 6 frames covers six five-second Periods at 60 frames a second; the extra 30
        // frames let the sixth trip start.
        const std::vector<std::string> drops = drops_over(60 * 5 * 6 + 30);
        ASSERT_EQ(drops.size(), 6u) << "one order every Period";
        const std::string first = drops[0];
        ASSERT_TRUE(first == "Left" || first == "Right");
        const std::string second = first == "Left" ? "Right" : "Left";
        for (std::size_t order = 0; order < drops.size(); ++order) {
            // Single orders alternate, starting with whichever squirrel went first.
            if (order < c.singles)
                EXPECT_EQ(drops[order], order % 2 == 0 ? first : second) << "order " << order + 1;
            else
                EXPECT_EQ(drops[order], "Left+Right") << "order " << order + 1;
        }
        // Left gets every other single order. With singles 3 and Left first, Left gets (3+1)/2 = 2
        // and Right gets 1 single plus 3 joint orders = 4 = 6 − 2, because only Right is heard in
        // a joint drop.
        const std::size_t left_singles = first == "Left" ? (c.singles + 1) / 2 : c.singles / 2;
        EXPECT_EQ(sounds_played(object("Left"), "SquirrelChatter"), left_singles) << "muted once both drop";
        EXPECT_EQ(sounds_played(object("Right"), "SquirrelChatter"), 6u - left_singles);
    }
}

TEST_F(SquirrelBombsTest, AnOrderToASquirrelOnItsWayIsIgnoredSoNoBombStaysFrozen)
{
    // Orders every second to squirrels whose trip takes four.
    manager().mPeriod = 1.0f;
    // Twenty seconds of orders, checked after every frame rather than only at the end.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        run_frame();
        ASSERT_EQ(orphans(), 0u) << "frame " << frame;
    }
    // One squirrel named twice drops one bomb per order and keeps its voice.
    TearDown();
    SetUp();
    manager().mSpawnName2 = "Left";
    // initialize runs again after the second name is changed, so both of the manager's names lead
    // to Left.
    manager().initialize();
    manager().mCountUntilBoth = 0;
    // Three five-second Periods plus 10 frames give three orders, and the one squirrel answers
    // each of them alone.
    const std::vector<std::string> drops = drops_over(60 * 5 * 3 + 10);
    EXPECT_EQ(drops, (std::vector<std::string>{"Left", "Left", "Left"}));
    EXPECT_EQ(sounds_played(object("Left"), "SquirrelChatter"), 3u);
    EXPECT_EQ(orphans(), 0u);
}

TEST_F(SquirrelBombsTest, AListeningSquirrelNeverDropsByItselfAndAPeriodOfZeroOrLessDropsNothing)
{
    // The manager's Period of 0 and Solo's Period of −1 both mean no drops. Left and Right are
    // only ordered by the manager, so none of the three squirrels drops in 70 seconds.
    manager().mPeriod = 0.0f;
    squirrel("Solo").mPeriod = -1.0f;
    run_frames(60 * 70);
    for (const char* name : {"Left", "Right", "Solo"})
        EXPECT_FALSE(squirrel(name).bomb) << name;
    EXPECT_EQ(count("Bomb"), 0u);
}

TEST_F(SquirrelBombsTest, APlayerWhoTakesTheBombFromTheSquirrelHoldsALiveBomb)
{
    SquirrelBombSpawner& solo = squirrel("Solo");
    ASSERT_LE(frames_until([&] { return solo.moving; }, 100), 100u);
    run_frames(30);
    const core::ObjectPtr bomb = solo.bomb;
    // The player's pick sensor is the Player_Pick_Throw component on its "picksensor" child.
    auto& sensor = *object("Player1").find_child_by_name("picksensor")->get<Player_Pick_Throw>();
    // The PickEvent is delivered straight to the bomb, as if the player had reached for it.
    bomb->event_handler().handle(PickEvent(&sensor));
    ASSERT_EQ(sensor.carried_object(), bomb);

    // A frame is needed for the squirrel to notice the bomb has been taken and to release it.
    run_frame();
    EXPECT_FALSE(solo.bomb) << "the squirrel let go";
    EXPECT_TRUE(bomb->get<phy::RigidBody>()->is_enabled());
    EXPECT_TRUE(bomb->get<Bomb>()->fuse_running);
    run_frames(120);
    EXPECT_EQ(sensor.carried_object(), bomb) << "still in the player's hands";
    // The hold point is the player's position plus the sensor's pick offset.
    const glm::vec3 hands = object("Player1").transform().position + sensor.pickobj_offset_pos;
    EXPECT_NEAR(bomb->transform().position.x, hands.x, 1e-3f);
    EXPECT_NEAR(bomb->transform().position.y, hands.y, 1e-3f);

    sensor.throw_object(false, {0.0f, 4.0f, 12.0f});
    run_frames(20);
    EXPECT_GT(glm::length(bomb->get<phy::RigidBody>()->velocity()), 1.0f) << "a thrown bomb flies";
}

TEST_F(SquirrelBombsTest, ASquirrelDestroyedOnItsWayDownLetsItsBombGo)
{
    SquirrelBombSpawner& solo = squirrel("Solo");
    ASSERT_LE(frames_until([&] { return solo.moving; }, 100), 100u);
    run_frames(30);
    const core::ObjectPtr bomb = solo.bomb;
    // The squirrel is destroyed 30 frames into its descent, while it is still holding the bomb.
    object("Solo").destroy();
    run_frame();
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(frozen(*bomb));

    // The manager goes on without a squirrel that is gone.
    object("Left").destroy();
    const std::size_t bombs = count("Bomb");
    // Fifteen seconds plus 30 frames cover three of the manager's five-second Periods.
    run_frames(60 * 15 + 30);
    EXPECT_GT(count("Bomb"), bombs) << "the other squirrel still drops";
}

TEST_F(SquirrelBombsTest, MissingBombsAndSquirrelsAreToldOnceAndSkipped)
{
    manager().mSpawnName1 = "Nobody";
    manager().mSpawnName2 = "Nothing";
    manager().initialize();
    // With no bomb archetype, Solo never starts a trip, and three seconds of frames still yield a
    // single report.
    squirrel("Solo").mBombArchetype = nullptr;
    run_frames(60 * 3);
    EXPECT_FALSE(squirrel("Solo").moving);
    EXPECT_EQ(reports_about("\"BombArchetype\""), 1u);

    // FuselessBomb lacks the components a squirrel needs. Each spawned one is removed again, and
    // the problem is reported once over eight seconds.
    squirrel("Solo").mBombArchetype = resource::manager::get<core::Archetype>("FuselessBomb");
    run_frames(60 * 8);
    EXPECT_FALSE(squirrel("Solo").moving);
    EXPECT_EQ(count("FuselessBomb"), 0u) << "not left lying around";
    EXPECT_EQ(reports_about("without a RigidBody and a Bomb"), 1u);

    // Both missing names, Nobody and Nothing, share one "finds no object" report.
    EXPECT_EQ(reports_about("finds no object"), 1u);
    EXPECT_EQ(count("Bomb"), 0u) << "no squirrel took an order";
}

} // namespace
} // namespace test
