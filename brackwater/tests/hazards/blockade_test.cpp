/*
 * Drives the blockade hazard from "blockade.json" through its state machine on a ground scene and
 * checks what players see and touch at each step. The fixture's helpers read the current state by
 * comparing type identities, count frames until a given state is reached, and tell stampede
 * squirrels (any object with the component whose running flag is set) from gathering ones (the
 * blockade's own list, counted by visibility). The tests expect the cycle wait, gather, grow,
 * wait, shrink, wait, gather. Several tests change members of the blockade or its gather state
 * before start_round so the cycle runs under other settings, and two rebuild the scene with
 * TearDown and SetUp inside one test.
 */
#include "ground_scene.h"

#include "hazards/blockade_squirrel.h"
#include "hazards/haz_block_gather_state.h"
#include "hazards/haz_block_grow_state.h"
#include "hazards/haz_block_shrink_state.h"
#include "hazards/haz_block_wait_state.h"
#include "hazards/hazard_blockade_sm.h"
#include "materials/acorn.h"
#include "materials/building_material.h"
#include "player/stunned_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace test {
namespace {

class BlockadeTest : public GroundScene {
protected:
    void SetUp() override
    {
        // The ground scene's own set-up runs before the level file is loaded into it.
        GroundScene::SetUp();
        load("blockade.json");
    }

    HazardBlockadeSM& blockade() const { return component<HazardBlockadeSM>("HazardBlockade"); }
    // Compared by address against each state's static TYPE, so a state is matched by the identity
    // of its type object, not by a name.
    const rtti::Type& state() const { return blockade().get_current_state()->type(); }
    core::GameObject& wall() const { return object("HazardBlockade"); }
    core::GameObject& acorn() const { return *blockade().acorn; }
    bool wall_solid() const { return wall().get<collision::BoxCollider>()->is_enabled(); }
    glm::vec3 wall_tip() const
    {
        const math::Transform& t = wall().transform();
        // The wall is centred on its length, which is its z scale, so the tip lies half that
        // length ahead of its position: at (3, 0.75, -3) with length 8.5 facing its target, the
        // tip is about 4.25 farther on.
        return t.position + t.forward() * (t.scale.z / 2.0f);
    }
    template <class S>
    std::uint64_t frames_until_state(std::uint64_t limit = 200)
    {
        // Hands back whatever frames_until returns for the predicate, so callers compare it with
        // the limit to tell a reached state from a timeout.
        return frames_until([&] { return &state() == &S::TYPE; }, limit);
    }
    // Stampede squirrels on their way (the gathering ones are never sent).
    std::size_t running_squirrels() const
    {
        std::size_t running = 0;
        // Every object carrying BlockadeSquirrel is visited; only the running flag separates the
        // stampede from the gathering squirrels.
        for (const core::ObjectPtr& squirrel : all_with<BlockadeSquirrel>())
            running += squirrel->get<BlockadeSquirrel>()->running ? 1 : 0;
        return running;
    }
    std::size_t shown_gathering_squirrels() const
    {
        std::size_t shown = 0;
        // Hidden squirrels stay in the blockade's list, so visibility is what counts as shown.
        for (const core::ObjectPtr& squirrel : blockade().squirrels)
            shown += squirrel->get<TexturedModel>()->is_visible() ? 1 : 0;
        return shown;
    }
};

TEST_F(BlockadeTest, WaitsForTheRoundThenGathersGrowsToTheAcornStandsAndShrinks)
{
    // 120 frames with no round started: the state machine is expected to stay in its wait state
    // with no acorn and no solid wall.
    run_frames(120);
    EXPECT_EQ(&state(), &HazBlockWaitState::TYPE) << "nothing happens before the round starts";
    EXPECT_FALSE(acorn().get<TexturedModel>()->is_visible());
    EXPECT_FALSE(wall_solid());

    start_round();
    // After the drop time the acorn shows on the box of the acorn group, resting on its top face.
    EXPECT_NEAR(static_cast<double>(frames_until_state<HazBlockGatherState>()), 61.0, 1.0);
    const glm::vec3 bait = acorn().transform().position;
    // The box of the acorn group is taken to sit near x 6, z 0; 0.4 leaves room for where on its
    // top face the acorn shows.
    EXPECT_LE(std::abs(bait.x - 6.0f), 0.4f);
    EXPECT_LE(std::abs(bait.z), 0.4f);
    EXPECT_NEAR(bait.y, 1.5f, 0.01f) << "on the box (gravity has had one step)";
    EXPECT_TRUE(acorn().get<TexturedModel>()->is_visible());
    EXPECT_TRUE(acorn().get<Acorn>()->in_play);
    EXPECT_TRUE(acorn().get<collision::BoxCollider>()->is_enabled());

    // The squirrels show one by one at the start location while they gather.
    std::vector<std::size_t> shown;
    // The predicate runs once a frame, so shown records the visible count frame by frame; sorted
    // means the count never drops, and its last entry is the final number shown.
    const std::uint64_t gathering = frames_until([&] {
        shown.push_back(shown_gathering_squirrels());
        return &state() == &HazBlockGrowState::TYPE;
    });
    EXPECT_NEAR(static_cast<double>(gathering), 61.0, 1.0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 4u);
    for (const core::ObjectPtr& squirrel : blockade().squirrels) {
        const glm::vec3 at = squirrel->transform().position;
        // Each gathering squirrel is expected within 2.5 of the start location (0, -6) in x and z.
        EXPECT_LE(std::abs(at.x), 2.5f);
        EXPECT_LE(std::abs(at.z + 6.0f), 2.5f);
    }

    // Frozen where it lay: the target is the acorn at the start location's height.
    const glm::vec3 target = blockade().target;
    // The target takes its height from the start location, not from the acorn resting at 1.5, so
    // the wall grows level.
    EXPECT_FLOAT_EQ(target.y, 0.75f) << "the wall is level";
    EXPECT_FLOAT_EQ(target.x, acorn().transform().position.x);
    EXPECT_FLOAT_EQ(acorn().transform().position.y, 1.5f) << "held up as the target's marker";
    EXPECT_FALSE(acorn().get<Acorn>()->in_play);
    EXPECT_FALSE(acorn().get<collision::BoxCollider>()->is_enabled());
    EXPECT_FALSE(acorn().get<phy::RigidBody>()->is_enabled());
    EXPECT_TRUE(wall_solid());

    // The wall grows to the target while the stampede runs along it.
    std::size_t most_running = 0;
    // Growth ends when the machine is back in its wait state, so this counts the frames of the
    // grow state.
    const std::uint64_t growth = frames_until([&] {
        most_running = std::max(most_running, running_squirrels());
        return &state() == &HazBlockWaitState::TYPE;
    });
    EXPECT_NEAR(static_cast<double>(growth), 61.0, 1.0);
    EXPECT_GE(most_running, 1u);
    EXPECT_NEAR(glm::distance(wall_tip(), target), 0.0f, 0.2f) << "one frame past the target at most";
    const glm::vec3 start(0.0f, 0.75f, -6.0f);
    // The start (0, 0.75, -6) and a target near (6, 0.75, 0) put the wall's centre near (3, 0.75,
    // -3).
    EXPECT_NEAR(glm::distance(wall().transform().position, (start + target) / 2.0f), 0.0f, 0.1f) << "centred on its length";
    EXPECT_TRUE(blockade().blockade_up);
    EXPECT_FALSE(acorn().get<TexturedModel>()->is_visible()) << "the acorn goes once the wall is complete";

    // It stands, then shrinks back, and the squirrels leave.
    EXPECT_NEAR(static_cast<double>(frames_until_state<HazBlockShrinkState>()), 61.0, 1.0);
    EXPECT_TRUE(wall_solid());
    EXPECT_NEAR(static_cast<double>(frames_until_state<HazBlockWaitState>()), 61.0, 1.0);
    EXPECT_FALSE(blockade().blockade_up);
    EXPECT_FALSE(wall_solid());
    EXPECT_EQ(shown_gathering_squirrels(), 0u);
    // The hidden gathering squirrels are expected to be moved to exactly (0, 0, 2000).
    EXPECT_EQ(blockade().squirrels.front()->transform().position, glm::vec3(0.0f, 0.0f, 2000.0f));

    // The cycle begins again, and by then every stampede squirrel has gone.
    EXPECT_NEAR(static_cast<double>(frames_until_state<HazBlockGatherState>()), 61.0, 1.0);
    // Stampede squirrels are checked only at the next gathering, after their runs have had time to
    // end.
    EXPECT_EQ(running_squirrels(), 0u);
}

TEST_F(BlockadeTest, StunsThePlayersItTouchesAndOnlyThose)
{
    // One across the wall's way from (0, -6) to the acorn near (6, 0); one inside the world box
    // around the wall but well off its side.
    const PlayerParts across = player_parts(*spawn("Player", {3.0f, 1.0f, -3.0f}));
    const PlayerParts beside = player_parts(*spawn("Player", {5.0f, 1.0f, -5.0f}));
    start_round();
    frames_until_state<HazBlockGrowState>(300);
    bool across_stunned = false;
    bool beside_stunned = false;
    frames_until([&] {
        // The flags are ORed frame by frame, so a stun at any frame of the growth and the standing
        // wall counts.
        across_stunned |= &across.outer_state() == &StunnedState::TYPE;
        beside_stunned |= &beside.outer_state() == &StunnedState::TYPE;
        return &state() == &HazBlockShrinkState::TYPE;
    }, 300);
    EXPECT_TRUE(across_stunned);
    EXPECT_FALSE(beside_stunned);
}

TEST_F(BlockadeTest, OnlyTheAcornsCarrierThrowsItWhenTheGatheringEnds)
{
    start_round();
    frames_until_state<HazBlockGatherState>();
    const PlayerParts carrier = player_parts(*spawn("Player", {2.0f, 1.0f, 3.0f}));
    const PlayerParts other = player_parts(*spawn("Player", {-3.0f, 1.0f, 3.0f}));
    run_frames(2);
    // The carrier takes the acorn while another player takes an ordinary material, to show the
    // gathering's end affects only the acorn's holder.
    carrier.sensor->pick(blockade().acorn);
    const core::ObjectPtr material = spawn("Material", {-3.0f, 3.0f, 3.0f});
    other.sensor->pick(material);
    ASSERT_EQ(acorn().get<Acorn>()->holder, carrier.object->self());

    frames_until_state<HazBlockGrowState>();
    EXPECT_EQ(carrier.carried(), nullptr) << "thrown away";
    EXPECT_FALSE(acorn().get<Acorn>()->holder);
    EXPECT_EQ(other.carried(), material.get()) << "what another player holds stays in the hands";
    // Frozen where the throw put it, above the carrier.
    const glm::vec3 thrown_from = carrier.position() + carrier.sensor->pickobj_offset_pos;
    EXPECT_NEAR(blockade().target.x, thrown_from.x, 1e-4f);
    EXPECT_NEAR(blockade().target.z, thrown_from.z, 1e-4f);
    EXPECT_FLOAT_EQ(acorn().transform().position.y, 1.5f);
    EXPECT_FALSE(acorn().get<phy::RigidBody>()->is_enabled());
}

TEST_F(BlockadeTest, ABaitThrownAtTheEndOfOneGatheringRestsWhenItIsPlacedAgain)
{
    start_round();
    frames_until_state<HazBlockGatherState>();
    const PlayerParts carrier = player_parts(*spawn("Player", {2.0f, 1.0f, 3.0f}));
    run_frames(2);
    carrier.sensor->pick(blockade().acorn);
    frames_until_state<HazBlockGrowState>();
    // A throw speed above 1 still readable from the disabled body shows it was frozen mid-throw
    // rather than stopped.
    ASSERT_GT(glm::length(acorn().get<phy::RigidBody>()->velocity()), 1.0f) << "thrown, then frozen";

    ASSERT_LE(frames_until_state<HazBlockGatherState>(300), 300u) << "the next cycle";
    const glm::vec3 velocity = acorn().get<phy::RigidBody>()->velocity();
    // Placing it again must clear the stored throw: x and z speed exactly zero, only the vertical
    // part may have picked up a step of gravity.
    EXPECT_EQ(glm::vec2(velocity.x, velocity.z), glm::vec2(0.0f)) << "no throw left in it";
    EXPECT_LT(std::abs(velocity.y), 0.5f) << "one step of gravity at most";
    const glm::vec3 placed = acorn().transform().position;
    run_frames(20);
    const glm::vec3 now = acorn().transform().position;
    // It settles onto the box from the height its scale gives, without drifting off.
    EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(placed.x, placed.z)), 1e-3f) << "it stays on its box";
}

TEST_F(BlockadeTest, EachGatheringDrawsOneOfTheStartLocationsAndGathersThere)
{
    const std::vector<glm::vec3> starts = {{0.0f, 0.75f, -6.0f}, {-6.0f, 0.75f, -6.0f}, {0.0f, 0.75f, 6.0f}};
    // Three start locations replace the file's, so the draw has a real choice each cycle.
    blockade().mStartLocations = starts;
    start_round();
    std::set<unsigned> drawn;
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        // Up to 400 frames per cycle to reach the next gathering.
        ASSERT_LE(frames_until_state<HazBlockGatherState>(400), 400u);
        const unsigned index = blockade().start_index;
        ASSERT_LT(index, starts.size());
        drawn.insert(index);
        run_frames(2);
        const glm::vec3 first = blockade().squirrels.front()->transform().position;
        EXPECT_LE(std::abs(first.x - starts[index].x), 2.5f);
        EXPECT_LE(std::abs(first.z - starts[index].z), 2.5f);
        ASSERT_LE(frames_until_state<HazBlockGrowState>(), 200u);
        // At the start of growth the wall has no length yet, so its centre sits exactly on the
        // drawn start location.
        EXPECT_EQ(wall().transform().position, starts[index]) << "the wall starts there";
    }
    // Six draws from three all landing on one index would fail this check.
    EXPECT_GT(drawn.size(), 1u) << "not always the same one";
}

TEST_F(BlockadeTest, OneMoreSquirrelLeavesAsTheWallBeginsToShrinkAndThenNoMore)
{
    start_round();
    ASSERT_LE(frames_until_state<HazBlockShrinkState>(400), 400u);
    // Snapshots every squirrel first, runs the frames, then counts running squirrels that were not
    // in the snapshot.
    const auto sent_in_next_frames = [&](int frames) {
        const std::vector<core::ObjectPtr> before = all_with<BlockadeSquirrel>();
        run_frames(static_cast<std::uint64_t>(frames));
        std::size_t sent = 0;
        for (const core::ObjectPtr& squirrel : all_with<BlockadeSquirrel>())
            sent += squirrel->get<BlockadeSquirrel>()->running &&
                            std::find(before.begin(), before.end(), squirrel) == before.end()
                        ? 1
                        : 0;
        return sent;
    };
    EXPECT_EQ(sent_in_next_frames(1), 1u);
    EXPECT_EQ(sent_in_next_frames(50), 0u) << "the stampede is over";
}

TEST_F(BlockadeTest, AStartLocationAsFarOffAsAFloatGoesGivesNoWallAndNoStampede)
{
    // Two cases: x at 3e38 and z at minus the largest float, each far enough that distances and
    // midpoints can overflow.
    constexpr float FAR = std::numeric_limits<float>::max();
    for (const glm::vec3& start : {glm::vec3(3e38f, 0.75f, -6.0f), glm::vec3(0.0f, 0.75f, -FAR)}) {
        SCOPED_TRACE(start.x);
        // Rebuilds the scene so each case starts from a fresh blockade.
        TearDown();
        SetUp();
        blockade().mStartLocations = {start};
        start_round();
        int walls = 0;
        bool was_up = false;
        std::size_t most_running = 0;
        for (int frame = 0; frame < 600; ++frame) {
            run_frame();
            const math::Transform& t = wall().transform();
            // Every one of 600 frames must keep the wall's position and scale finite.
            ASSERT_TRUE(is_finite(t.position) && is_finite(t.scale)) << "frame " << frame;
            most_running = std::max(most_running, running_squirrels());
            // Counts rising edges of blockade_up, so a wall standing over many frames counts once.
            walls += blockade().blockade_up && !was_up ? 1 : 0;
            was_up = blockade().blockade_up;
        }
        EXPECT_GE(walls, 1) << "the cycle went through its growth";
        EXPECT_EQ(most_running, 0u);
        EXPECT_FALSE(wall_solid());
    }
}

TEST_F(BlockadeTest, TimesOfZeroRunTheCycleWithoutBrokenNumbers)
{
    blockade().mTimeOfGrowth = 0.0f;
    blockade().mTimeOfDrop = 0.0f;
    // All three times zero: growth, drop and the gathering's wait before the block.
    blockade().get_state<HazBlockGatherState>()->mTimeUntilBlock = 0.0f;
    const auto& sounds = wall().get<audio::SoundEmitter>()->history();
    // Counts entries in the wall emitter's sound history keyed "SquirrelChatter"; the history is
    // held by reference, so each call sees sounds added since.
    const auto chatters = [&] {
        return std::count_if(sounds.begin(), sounds.end(),
                             [](const audio::SoundData& sound) { return sound.sound.key() == "SquirrelChatter"; });
    };
    start_round();
    frames_until_state<HazBlockGatherState>(10);
    // The gathering is over on its first update with some time, having shown one squirrel and
    // chattered at its start and at its cue.
    EXPECT_EQ(frames_until_state<HazBlockGrowState>(10), 2u);
    EXPECT_EQ(shown_gathering_squirrels(), 1u);
    EXPECT_EQ(chatters(), 2);

    int walls = 0;
    bool was_up = false;
    for (int frame = 0; frame < 600; ++frame) {
        run_frame();
        const math::Transform& t = wall().transform();
        ASSERT_TRUE(is_finite(t.position) && is_finite(t.scale)) << "frame " << frame;
        // The acorn's rotation is also checked, since zero times could feed a division into its
        // transform.
        ASSERT_TRUE(std::isfinite(acorn().transform().rotation.w)) << "frame " << frame;
        walls += blockade().blockade_up && !was_up ? 1 : 0;
        was_up = blockade().blockade_up;
    }
    // At least three rising edges in 600 frames means the zero-time cycle keeps repeating.
    EXPECT_GE(walls, 3) << "cycle after cycle";
}

TEST_F(BlockadeTest, AnAcornAtTheStartLocationGivesNoWallThatCycle)
{
    // No box to show it on: the acorn shows at the origin, where this cycle's wall would start.
    blockade().boxes.clear();
    blockade().mStartLocations = {glm::vec3(0.0f, 0.75f, 0.0f)};
    start_round();
    frames_until_state<HazBlockGrowState>(300);
    bool ever_solid = false;
    frames_until([&] {
        ever_solid |= wall_solid();
        EXPECT_TRUE(is_finite(wall().transform().position));
        return &state() == &HazBlockShrinkState::TYPE;
    }, 300);
    EXPECT_FALSE(ever_solid);
    EXPECT_FALSE(blockade().has_wall);
    EXPECT_EQ(running_squirrels(), 0u) << "no stampede along no wall";
    // Even with no wall, its rotation must still turn +z into finite numbers.
    EXPECT_TRUE(is_finite(wall().transform().rotation * glm::vec3(0.0f, 0.0f, 1.0f)));
}

TEST_F(BlockadeTest, TheStampedeGoesOnPastGoneSquirrelsAndOutlivesItsWall)
{
    start_round();
    frames_until_state<HazBlockGrowState>(300);
    run_frames(5);
    // Destroys the squirrel most recently sent, mid-stampede, to check that sending carries on
    // past it.
    const core::ObjectPtr gone = blockade().last_squirrel;
    ASSERT_TRUE(gone);
    gone->destroy();
    run_frames(2);
    EXPECT_TRUE(blockade().last_squirrel) << "the next one is sent at once";
    EXPECT_FALSE(blockade().last_squirrel == gone);

    run_frames(10);
    // With the wall destroyed mid-run, 200 frames are expected to be enough for the running
    // squirrels to finish and leave.
    wall().destroy();
    run_frames(200);
    EXPECT_EQ(running_squirrels(), 0u) << "the squirrels ran their way without the wall and left";
}

// A data folder that lacks the archetypes "Acorn" and "BlockadeSquirrels".
class BlockadeWithoutArchetypesTest : public GroundScene {
protected:
    void SetUp() override
    {
        GroundScene::SetUp();
        // The bare manifest loads before the level, so the blockade resolves its archetypes
        // against a folder missing both.
        resource::manager::load_manifest(BRACKWATER_TEST_FIXTURES "/ground/bare_data");
        load("blockade.json");
    }
};

TEST_F(BlockadeWithoutArchetypesTest, ReportsThemOnceAndCyclesWithoutBaitOrSquirrels)
{
    // The two reports come from loading alone, before any round: first the acorn, then the
    // squirrels.
    ASSERT_EQ(message_boxes.size(), 2u);
    EXPECT_NE(message_boxes[0].find("\"Acorn\""), std::string::npos);
    EXPECT_NE(message_boxes[1].find("\"BlockadeSquirrels\""), std::string::npos);
    start_round();
    const auto& blockade = component<HazardBlockadeSM>("HazardBlockade");
    int walls = 0;
    bool was_up = false;
    for (int frame = 0; frame < 900; ++frame) {
        run_frame();
        walls += blockade.blockade_up && !was_up ? 1 : 0;
        was_up = blockade.blockade_up;
        // Checked every frame of 900: without an acorn no target is ever set.
        EXPECT_FALSE(blockade.has_wall) << "no acorn, no target";
    }
    EXPECT_GE(walls, 2) << "the cycle runs on";
    // Still two after 900 frames, so the missing archetypes are not reported again each cycle.
    EXPECT_EQ(message_boxes.size(), 2u) << "told once";
}

} // namespace
} // namespace test
