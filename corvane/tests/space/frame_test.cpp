/*
 * Tests what one run_frame call does to the spaces of a game: running and paused updates, action
 * queues, deferred destruction, level changes made at the frame's end, fades, loading screens and
 * spaces removed when a frame ends. The small components below act from their update: they request
 * levels, clear or pause their space, destroy their object or add a Recorder, steered by static
 * switches the tests set. FrameTest's add_running builds initialised objects from listed types.
 * Every outcome is read from the shared calls() log, which SetUp empties along with the level
 * requests.
 */
#include "fixture.h"

#include <corvane/application/time.h>
#include <corvane/core/object_destruction.h>
#include <corvane/event/event_handler.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/resource/loading_screen.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

using test::calls;

// Asks its space for level changes from its update.
class LevelRequester : public core::Component {
public:
    RTTI_DECLARE_TYPE(LevelRequester)
    static inline std::vector<resource::Interface<space::Level>> requests;
    void update() override
    {
        // Every queued request goes through load_level in order; the level test below shows that
        // only the first non-null one takes effect when the frame ends.
        for (const auto& level : requests)
            space().load_level(level);
    }
};
RTTI_DEFINE_TYPE(LevelRequester, core::Component);

// Empties its space from its update, once armed.
class Clearer : public core::Component {
public:
    RTTI_DECLARE_TYPE(Clearer)
    static inline bool armed = false;
    void update() override
    {
        // While unarmed it does nothing, so a first frame can run to list what updates before the
        // frame that clears.
        if (armed)
            space().clear();
    }
};
RTTI_DEFINE_TYPE(Clearer, core::Component);

// Pauses its space from its update.
class Pauser : public core::Component {
public:
    RTTI_DECLARE_TYPE(Pauser)
    void update() override { space().pause().set_pause(true); }
};
RTTI_DEFINE_TYPE(Pauser, core::Component);

// Destroys its own object from its update.
class SelfDestruct : public core::Component {
public:
    RTTI_DECLARE_TYPE(SelfDestruct)
    void update() override { owner().destroy(); }
};
RTTI_DEFINE_TYPE(SelfDestruct, core::Component);

// Reacts only while its space is paused.
class PausedOnly : public core::Component {
public:
    RTTI_DECLARE_TYPE(PausedOnly)
    void paused_update() override { calls().push_back("paused"); }
};
RTTI_DEFINE_TYPE(PausedOnly, core::Component);

// Reacts only while its space runs.
class RunningOnly : public core::Component {
public:
    RTTI_DECLARE_TYPE(RunningOnly)
    void update() override { calls().push_back("running"); }
};
RTTI_DEFINE_TYPE(RunningOnly, core::Component);

// In its first update, gives the object named in `target` a Recorder that starts at once.
class Grafter : public core::Component {
public:
    RTTI_DECLARE_TYPE(Grafter)
    static inline std::string target;
    void update() override
    {
        // exchange sets done and returns its old value, so the Recorder is added in one update
        // only; tests set done to choose the frame.
        if (std::exchange(done, true))
            return;
        // target must name an object in the space, because the lookup result is dereferenced as it
        // is.
        core::GameObject& object = *space().find_object(target);
        // add starts the component at once, which shows up as an initialize entry in the middle of
        // the frame's log.
        object.add<test::Recorder>();
    }
    bool done = false;
};
RTTI_DEFINE_TYPE(Grafter, core::Component);

struct DestructionLog {
    // Logs "<name>:destroyed" when an object's destruction event reaches it, which places the
    // event among the frame's other calls.
    void on_destruction(const core::ObjectDestruction& event) { calls().push_back(event.object->name() + ":destroyed"); }
};

class FrameTest : public test::SpaceTest {
protected:
    void SetUp() override
    {
        SpaceTest::SetUp();
        LevelRequester::requests.clear();
    }
    // Adds every listed type uninitialised and only then initialises the object, so all components
    // exist before any initialize runs; an empty list gives a bare, initialised object.
    core::GameObject& add_running(const std::string& name, std::initializer_list<const rtti::Type*> types)
    {
        core::GameObject& object = space.add_object(name);
        for (const rtti::Type* type : types)
            object.add_uninitialized(*type);
        object.initialize();
        return object;
    }
};

// X's Recorder updates, LevelRequester asks for Next and SelfDestruct destroys X. The log then
// shows queues after updates, the destruction event before X's shutdown, and Next's object N
// started last. One frame counts as frame 1 and adds one dt to Time::total.
TEST_F(FrameTest, AFrameRunsUpdatesQueuesDestructionThenTheLevelChange)
{
    core::GameObject& doomed = add_running("X", {&test::Recorder::TYPE, &LevelRequester::TYPE, &SelfDestruct::TYPE});
    DestructionLog log;
    doomed.event_handler().register_handler(&DestructionLog::on_destruction, &log);
    core::GameObject& other = add_running("Y", {});
    other.add_action_queue().add_function([] { calls().push_back("Y:queue"); });
    LevelRequester::requests = {level("Next")};
    // Drops the initialize entries that add_running logged, so only the frame's own calls remain.
    calls().clear();

    const double total = Time::total;
    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"X.Recorder:update", "Y:queue", "X:destroyed", "X.Recorder:shutdown",
                                                  "N.Recorder:initialize"}));
    EXPECT_EQ(game.frame(), 1u);
    EXPECT_DOUBLE_EQ(Time::total, total + Time::dt);
}

TEST_F(FrameTest, ALevelChangeWaitsForTheEndOfTheFrameAndTheFirstRequestWins)
{
    space.load_level_uninitialized(level("Start"));
    space.initialize(game);
    add_running("requester", {&LevelRequester::TYPE});
    // Next comes first and wins; Start and null, requested later in the same update, change
    // nothing.
    LevelRequester::requests = {level("Next"), level("Start"), nullptr};
    space.load_level(nullptr);
    EXPECT_FALSE(space.has_pending_level_change()) << "a null level is no request";
    calls().clear();

    game.run_frame();
    EXPECT_EQ(space.current_level(), level("Next"));
    EXPECT_EQ(names(), std::vector<std::string>{"N"});
    EXPECT_FALSE(space.has_pending_level_change());
    // Every old object ran its update before any shut down.
    const auto first_shutdown = std::find_if(calls().begin(), calls().end(),
                                             [](const std::string& call) { return call.ends_with(":shutdown"); });
    EXPECT_TRUE(std::none_of(first_shutdown, calls().end(),
                             [](const std::string& call) { return call.ends_with(":update"); }));
    // Next's object starts only after the old objects are gone.
    EXPECT_EQ(calls().back(), "N.Recorder:initialize");
}

TEST_F(FrameTest, AFadeLoadsAfterItsSecondsOfFramesAndIgnoresRepeats)
{
    space.load_level_uninitialized(level("Start"));
    space.initialize(game);
    // A fade of 3 dt takes three frames. The longer fade and the plain loads requested while it
    // waits are ignored, so Start holds for frames 1 and 2 and Next arrives in frame 3.
    space.fade_to_black_then_load_level(level("Next"), 3 * Time::dt);
    for (int frame = 1; frame <= 2; ++frame) {
        space.fade_to_black_then_load_level(level("Next"), 1.0f);
        space.load_level(level("Start"));
        game.run_frame();
        EXPECT_EQ(space.current_level(), level("Start")) << "frame " << frame;
    }
    game.run_frame();
    EXPECT_EQ(space.current_level(), level("Next"));
    EXPECT_FALSE(space.has_pending_level_change());
}

TEST_F(FrameTest, AFadeTooLongToCountWaitsForGood)
{
    struct Case {
        float seconds;
        float dt;
        bool loads; // within a few frames
    };
    const float saved_dt = Time::dt;
    // Too many frames to count: 1e30 s at 1/60 s is 6e31 frames, and 1 s at 1e-40 s is 1e40
    // frames, beyond the float range of about 3.4e38. A negative or NaN length loads within the
    // three frames that run.
    const Case cases[] = {
        {1e30f, 1.0f / 60.0f, false},
        {std::numeric_limits<float>::infinity(), 1.0f / 60.0f, false},
        {1.0f, 1e-40f, false},
        {-1e30f, 1.0f / 60.0f, true},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f / 60.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at a step of " << c.dt);
        Time::dt = c.dt;
        // Each case gets its own game, so a fade left waiting by one case cannot reach the next;
        // Time::dt is global, hence the save and restore around the loop.
        space::Game fresh;
        space::Space& main = fresh.main_space();
        main.fade_to_black_then_load_level(level("Next"), c.seconds);
        for (int frame = 0; frame < 3; ++frame)
            fresh.run_frame();
        EXPECT_EQ(main.current_level() == level("Next"), c.loads);
    }
    Time::dt = saved_dt;
}

TEST_F(FrameTest, TheLoadingScreenReportsProgressThenTheLevelLoads)
{
    space.load_level_uninitialized(level("Start"));
    // Two requests with a loading screen; the first one, Spawning, is the level that ends up
    // loaded.
    space.load_level_with_loading_screen(level("Spawning"));
    space.load_level_with_loading_screen(level("Next"));

    std::vector<float> progress;
    // The ten-frame bound ends the loop even if Spawning never arrives; Bar is only read while it
    // exists, and then the Loading level must be current.
    for (int frame = 0; frame < 10 && space.current_level() != level("Spawning"); ++frame) {
        game.run_frame();
        if (const core::ObjectPtr bar = space.find_object("Bar")) {
            EXPECT_EQ(space.current_level(), level("Loading"));
            progress.push_back(bar->get<resource::LoadingScreen>()->progress());
        }
    }
    // Spawning names two archetypes nobody has read: one is read per frame.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    // Progress steps through 0, 0.5 and 1.0 as none, one and then both of the two archetypes have
    // been read; the next frame swaps Loading for Spawning and starts its objects.
    EXPECT_EQ(space.current_level(), level("Spawning"));
    EXPECT_FALSE(space.find_object("Bar"));
    EXPECT_TRUE(space.find_object("W2")->is_initialized());
}

TEST_F(FrameTest, WithoutALoadingLevelTheLoadingScreenLoadIsPlain)
{
    // An empty loading_level makes the load plain, done at the end of the first frame.
    application::config().loading_level.clear();
    space.load_level_with_loading_screen(level("Next"));
    game.run_frame();
    EXPECT_EQ(space.current_level(), level("Next"));
}

TEST_F(FrameTest, ALoadingLevelWhoseFileIsGoneIsNamedByKeyAndFile)
{
    application::config().loading_level = "LostLoading";
    space.load_level_with_loading_screen(level("Next"));
    // filesystem_error derives from std::runtime_error, so its handler must come first to tell a
    // raw file-system error apart from the composed message.
    try {
        game.run_frame();
        FAIL() << "expected an error";
    } catch (const std::filesystem::filesystem_error& error) {
        FAIL() << "a bare file-system error: " << error.what();
    } catch (const std::runtime_error& error) {
        // The message names both the config key and the file path that the key maps to.
        EXPECT_STREQ(error.what(), R"(loading level "LostLoading": file levels/lost_loading.json not found)");
    }
}

TEST_F(FrameTest, APausedSpaceGetsPausedUpdateAndItsQueuesStop)
{
    core::GameObject& object = add_running("o", {&test::Recorder::TYPE});
    int queue_runs = 0;
    interpolation::ActionQueue& queue = object.add_action_queue();
    queue.add_function([&] { ++queue_runs; });
    // While paused, the Recorder gets paused_update instead of update and the queue does not
    // advance; after toggling back, the next frame restores both.
    space.pause().set_pause(true);
    calls().clear();

    game.run_frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"o.Recorder:paused_update"});
    EXPECT_EQ(queue_runs, 0);

    space.pause().toggle_pause();
    calls().clear();
    game.run_frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"o.Recorder:update"});
    EXPECT_EQ(queue_runs, 1);
}

// Queues run in object order: a queue given to a later object during the frame runs in that
// frame, one given to an earlier object or to a new object from the next; a destroyed object's
// queues stop at once.
TEST_F(FrameTest, QueuesAddedDuringTheQueuePassRunWhereTheObjectOrderReachesThem)
{
    core::GameObject& earlier = add_running("E", {});
    core::GameObject& giver = add_running("G", {});
    core::GameObject& later = add_running("L", {});
    core::GameObject& doomed = add_running("D", {});
    // D's queues are still pending when G's function destroys D during the pass, so D:queue never
    // appears.
    doomed.add_action_queue().wait(1000.0f);
    doomed.add_action_queue().add_function([] { calls().push_back("D:queue"); });
    // Runs in G's queue during the first frame's queue pass. L comes after G and runs in this
    // pass; E, already passed, and the new N both wait for the next frame.
    giver.add_action_queue().add_function([&] {
        calls().push_back("G:queue");
        earlier.add_action_queue().add_function([] { calls().push_back("E:queue"); });
        later.add_action_queue().add_function([] { calls().push_back("L:queue"); });
        core::GameObject& made = space.add_object("N");
        made.initialize();
        made.add_action_queue().add_function([] { calls().push_back("N:queue"); });
        doomed.destroy();
    });
    calls().clear();

    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"G:queue", "L:queue"}));
    calls().clear();
    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"E:queue", "N:queue"}));
}

// Components that do nothing in update or in paused_update are left out of those calls; the
// other of the two still comes every frame, whatever ran before.
TEST_F(FrameTest, AComponentThatOverridesOneOfTheUpdatesGetsItInEveryFrame)
{
    add_running("o", {&PausedOnly::TYPE, &RunningOnly::TYPE});
    calls().clear();
    // Switches the pause both ways and repeats each state, so each frame should log exactly the
    // one update that matches its setting.
    for (const bool paused : {false, true, false, false, true, true, false}) {
        space.pause().set_pause(paused);
        game.run_frame();
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"running", "paused", "running", "running", "paused", "paused",
                                                 "running"}));
}

TEST_F(FrameTest, AComponentAddedToAnObjectWhoseComponentsDoNothingIsUpdated)
{
    // A base Component does nothing in either update, so the object starts with nothing to run;
    // adding RunningOnly afterwards must still bring it into the next frame's updates.
    core::GameObject& object = add_running("o", {&core::Component::TYPE});
    game.run_frame();
    calls().clear();
    object.add<RunningOnly>();
    game.run_frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"running"});
}

// A component added during the frame runs in it when its object is reached after the addition,
// as a walk over the objects meets it; the updates after the addition go on in order.
TEST_F(FrameTest, AComponentAddedDuringTheFrameRunsWhenItsObjectIsReachedAfterwards)
{
    struct Case {
        const char* target;
        std::vector<std::string> first_frame;
    };
    // In "first" the Grafter adds to its own object, which is already being updated, so the new
    // Recorder waits and only the third component logs first's update. In "second" that object is
    // reached after the addition, so both of its Recorders update.
    const Case cases[] = {
        {"first", {"first.Recorder:initialize", "first.Recorder:update", "second.Recorder:update"}},
        {"second",
         {"second.Recorder:initialize", "first.Recorder:update", "second.Recorder:update", "second.Recorder:update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        space.clear();
        core::GameObject& first = add_running("first", {&test::Recorder::TYPE, &Grafter::TYPE, &test::Recorder::TYPE});
        add_running("second", {&test::Recorder::TYPE});
        // With the first Recorder disabled, first's update entry can only come from its third
        // component.
        first.get<test::Recorder>()->set_enabled(false);
        // done is true for the listing frame, so no Recorder is grafted before the frame under
        // test.
        first.get<Grafter>()->done = true;
        game.run_frame(); // lists what updates
        first.get<Grafter>()->done = false;
        Grafter::target = c.target;
        calls().clear();
        game.run_frame();
        EXPECT_EQ(calls(), c.first_frame);
    }
}

// Nothing of the objects runs after their space was emptied under them.
TEST_F(FrameTest, AnUpdateThatEmptiesItsSpaceEndsTheFrameOfItsObjects)
{
    add_running("first", {&test::Recorder::TYPE, &Clearer::TYPE, &test::Recorder::TYPE});
    add_running("second", {&test::Recorder::TYPE});
    Clearer::armed = false;
    game.run_frame(); // lists what updates
    calls().clear();
    // This queue would run later in the frame; it is missing from the log because clearing ends
    // the frame for every object.
    space.find_object("first")->add_action_queue().add_function([] { calls().push_back("queue"); });
    Clearer::armed = true;
    game.run_frame();
    Clearer::armed = false;
    // The Recorder ahead of the Clearer updates. The clear then shuts down all three Recorders,
    // and neither first's other Recorder nor second updates.
    EXPECT_EQ(calls(), (std::vector<std::string>{"first.Recorder:update", "first.Recorder:shutdown",
                                                  "first.Recorder:shutdown", "second.Recorder:shutdown"}));
    EXPECT_TRUE(space.objects().empty());
}

TEST_F(FrameTest, APauseRequestedDuringUpdatesHoldsForTheRestOfTheFrame)
{
    // Pauser comes first, so both Recorders, its neighbour and the other object's, already get
    // paused_update in the frame the pause was set.
    add_running("first", {&Pauser::TYPE, &test::Recorder::TYPE});
    add_running("second", {&test::Recorder::TYPE});
    calls().clear();
    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"first.Recorder:paused_update", "second.Recorder:paused_update"}));
}

TEST_F(FrameTest, DisabledComponentsAreSkipped)
{
    core::GameObject& object = add_running("o", {&test::Recorder::TYPE, &test::DerivedRecorder::TYPE});
    // The disabled Recorder logs nothing, while DerivedRecorder still updates under its own name.
    object.get<test::Recorder>()->set_enabled(false);
    calls().clear();
    game.run_frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"o.DerivedRecorder:update"});
}

TEST_F(FrameTest, ASecondSpaceLoadsUninitialisedRunsAlongsideAndGoesAtTheEndOfAFrame)
{
    space::Space& pause = game.create_space("Pause");
    // Creating a name that already exists returns the same space.
    EXPECT_EQ(&game.create_space("Pause"), &pause);
    EXPECT_EQ(game.find_space("Pause"), &pause);
    pause.load_level_uninitialized(level("Next"));
    // An uninitialised load builds N without starting it; initialize(game) starts it.
    EXPECT_FALSE(pause.find_object("N")->is_initialized());
    pause.initialize(game);
    EXPECT_EQ(calls(), std::vector<std::string>{"N.Recorder:initialize"});
    calls().clear();

    // Both destroy calls wait for the end of the frame: Pause still updates N once and then shuts
    // it down, and the main space stays after its destroy call.
    game.destroy_space("Pause");
    game.destroy_space("Main");
    EXPECT_EQ(game.find_space("Pause"), &pause) << "destruction waits for the end of the frame";
    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"N.Recorder:update", "N.Recorder:shutdown"}));
    EXPECT_EQ(game.find_space("Pause"), nullptr);
    EXPECT_EQ(&game.main_space(), &space) << "the main space stays";
    EXPECT_EQ(space::Game::current(), &game);
}

} // namespace
