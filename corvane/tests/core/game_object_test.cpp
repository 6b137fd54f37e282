/*
 * Tests GameObject and its handle core::ObjectPtr within the main space of a space::Game: handles,
 * parenting and world transforms, finding and requiring components, initialisation, deferred
 * destruction, action queues and the written JSON form. The Recorder family of components from the
 * support header appends "object.Type:method" lines to the shared log returned by test::calls(),
 * and the tests compare that log in order. Destruction is deferred: destroy only marks objects,
 * and space.flush_destroyed() raises the destruction event, runs shutdowns and frees the slots, so
 * handles turn false only after the flush.
 */
#include "../support/recorder.h"

#include <corvane/application/time.h>
#include <corvane/core/object_destruction.h>
#include <corvane/event/event_handler.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/space/game.h>

#include <lintel/utils/null_dereference.h>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using test::calls;

class GameObjectTest : public ::testing::Test {
protected:
    // The call log is shared by every test, so it is cleared before each one.
    void SetUp() override { calls().clear(); }
    space::Game game;
    // Members are initialised in declaration order, so game exists before space is bound to its
    // main space.
    space::Space& space = game.main_space();
};

void expect_near(const glm::vec3& actual, const glm::vec3& expected)
{
    // Each coordinate gets a tolerance, since quaternion turns leave rounding error.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "coordinate " << i;
}

TEST_F(GameObjectTest, EmptyHandleTestsFalseAndThrowsOnDereference)
{
    const core::ObjectPtr empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    // An empty handle throws on dereference, through both * and ->, rather than giving a null
    // object.
    EXPECT_THROW(*empty, utils::null_dereference);
    EXPECT_THROW(empty->name(), utils::null_dereference);
}

TEST_F(GameObjectTest, HandleOutlivesItsObjectAndMissesAReusedSlot)
{
    core::GameObject& first = space.add_object("first");
    const core::ObjectPtr handle = first.self();
    ASSERT_TRUE(handle);
    EXPECT_EQ(&*handle, &first);
    first.destroy();
    // The handle stays true between destroy and the flush.
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    space.flush_destroyed();
    EXPECT_FALSE(handle);
    EXPECT_THROW(*handle, utils::null_dereference);
    // The slot is reused by the next object; the old handle still misses.
    const core::ObjectPtr second = space.add_object("second").self();
    // The new object takes the freed slot, yet the old handle stays false and unequal to the new
    // one, so a handle is expected to tell its own object from a later one in the same slot.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(handle == second);
    EXPECT_EQ(second->name(), "second");
}

TEST_F(GameObjectTest, ChildrenFollowTheirParentsWorldTransform)
{
    struct Case {
        const char* what;
        math::Transform parent;
        glm::vec3 child_position;
        glm::vec3 world_position;
    };
    const glm::quat quarter_turn_y = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Transforms are given as position, scale, rotation, and glm::quat{1, 0, 0, 0} is the
    // identity. The world position is the parent's position plus its rotation of the scaled child
    // position. In the last case, (0, 0, 1) scaled by 2 is (0, 0, 2), the quarter turn makes it
    // (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    const Case cases[] = {
        {"translation", {{1, 2, 3}, {1, 1, 1}, {1, 0, 0, 0}}, {1, 0, 0}, {2, 2, 3}},
        {"scale", {{0, 0, 0}, {2, 3, 4}, {1, 0, 0, 0}}, {1, 1, 1}, {2, 3, 4}},
        {"rotation", {{0, 0, 0}, {1, 1, 1}, quarter_turn_y}, {1, 0, 0}, {0, 0, -1}},
        {"all three", {{10, 0, 0}, {2, 2, 2}, quarter_turn_y}, {0, 0, 1}, {12, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::GameObject& parent = space.add_object("parent");
        core::GameObject& child = space.add_object("child");
        parent.transform() = c.parent;
        child.transform().position = c.child_position;
        child.parent_to(&parent);
        expect_near(child.world_transform().position, c.world_position);
        // Moving the parent moves the child; the child's local transform stays.
        parent.transform().position += glm::vec3(0, 5, 0);
        expect_near(child.world_transform().position, c.world_position + glm::vec3(0, 5, 0));
        expect_near(child.transform().position, c.child_position);
    }
}

TEST_F(GameObjectTest, KeepWorldTransformVariantsKeepTheWorldPlace)
{
    core::GameObject& parent = space.add_object("parent");
    // With the composition tested above, keeping (1, 2, 3) under this parent needs a local
    // position of (1, 1, 1.5) and a local scale of 2: (1, 1, 1.5) scaled by 2 is (2, 2, 3), the
    // quarter turn about z gives (-2, 2, 3), and adding (3, 0, 0) gives (1, 2, 3).
    parent.transform() = {{3, 0, 0}, {2, 2, 2}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))};
    core::GameObject& child = space.add_object("child");
    child.transform().position = {1, 2, 3};
    child.transform().scale = {4, 4, 4};

    child.parent_to_and_keep_world_transform(&parent);
    ASSERT_EQ(child.parent(), &parent);
    expect_near(child.world_transform().position, {1, 2, 3});
    expect_near(child.world_transform().scale, {4, 4, 4});

    // Orphaned, the local transform equals the kept world one, and the parent's child list
    // empties.
    child.orphan_and_keep_world_transform();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(parent.children().empty());
    expect_near(child.transform().position, {1, 2, 3});

    parent.add_child_and_keep_world_transform(child);
    ASSERT_EQ(parent.children().size(), 1u);
    expect_near(child.world_transform().position, {1, 2, 3});
}

TEST_F(GameObjectTest, ParentingIntoItsOwnSubtreeIsRefused)
{
    core::GameObject& root = space.add_object("root");
    core::GameObject& child = space.add_object("child");
    child.parent_to(&root);
    // Both making a root the child of its own child and making it its own parent are refused, and
    // the failed calls leave the parent unset.
    EXPECT_THROW(root.parent_to(&child), std::invalid_argument);
    EXPECT_THROW(root.parent_to(&root), std::invalid_argument);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(GameObjectTest, FindChildByNameGivesTheFirstDirectChild)
{
    core::GameObject& root = space.add_object("root");
    core::GameObject& first = space.add_object("picksensor");
    core::GameObject& second = space.add_object("picksensor");
    core::GameObject& grandchild = space.add_object("deep");
    first.parent_to(&root);
    second.parent_to(&root);
    grandchild.parent_to(&first);
    // The two children share a name, and the one parented first is found. Grandchildren are not
    // searched.
    EXPECT_EQ(root.find_child_by_name("picksensor"), &first);
    EXPECT_EQ(root.find_child_by_name("deep"), nullptr) << "only direct children";
    EXPECT_EQ(root.find_child_by_name("none"), nullptr);
}

TEST_F(GameObjectTest, ComponentsAreFoundByExactOrBaseType)
{
    core::GameObject& object = space.add_object("o");
    // The derived component is added first, so get_derived_from finds it before the exact
    // Recorder, while get matches the exact type only.
    auto* derived = object.add_uninitialized<test::DerivedRecorder>();
    auto* exact = object.add_uninitialized<test::Recorder>();
    EXPECT_EQ(object.get<test::Recorder>(), exact);
    EXPECT_EQ(object.get<test::DerivedRecorder>(), derived);
    EXPECT_EQ(object.get_derived_from<test::Recorder>(), derived) << "the first match in order";
    EXPECT_EQ(object.get_derived_from(core::Component::TYPE), derived);
    EXPECT_TRUE(object.check(test::Recorder::TYPE));
    EXPECT_FALSE(object.check(test::Needy::TYPE));
    EXPECT_EQ(&exact->owner(), &object);
    EXPECT_EQ(&exact->space(), &space);
    EXPECT_EQ(&exact->game(), &game);
}

TEST_F(GameObjectTest, RequiredComponentsAreAddedBeforeOrReused)
{
    struct Case {
        const char* what;
        std::vector<const rtti::Type*> added;
        std::vector<std::string> resulting;
    };
    // Each case lists the types added in order and the component order that results. A required
    // component is inserted before the one that needs it, and an existing one, or one derived from
    // it, is reused. The chain case shows requirements resolved in turn, each ahead of its
    // dependant.
    const Case cases[] = {
        {"missing: created before the one needing it", {&test::Needy::TYPE}, {"Recorder", "Needy"}},
        {"present: reused", {&test::Recorder::TYPE, &test::Needy::TYPE}, {"Recorder", "Needy"}},
        {"a derived one satisfies", {&test::DerivedRecorder::TYPE, &test::Needy::TYPE}, {"DerivedRecorder", "Needy"}},
        {"a chain", {&test::Chained::TYPE}, {"Recorder", "Needy", "Chained"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::GameObject& object = space.add_object("o");
        for (const rtti::Type* type : c.added)
            ASSERT_NE(object.add_uninitialized(*type), nullptr);
        std::vector<std::string> names;
        for (const auto& component : object.components())
            names.emplace_back(component->type().name());
        EXPECT_EQ(names, c.resulting);
    }
}

TEST_F(GameObjectTest, RequirementsThatCannotBeCreatedAreAnError)
{
    core::GameObject& object = space.add_object("o");
    // A type with no creator adds nothing when asked for directly. When it is a requirement, the
    // call throws instead, naming both types.
    EXPECT_EQ(object.add_uninitialized(test::Uncreatable::TYPE), nullptr) << "no creator, nothing added";
    try {
        object.add_uninitialized(test::NeedsUncreatable::TYPE);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "required component \"Uncreatable\" of \"NeedsUncreatable\" cannot be created");
    }
}

TEST_F(GameObjectTest, InitialisationRunsInOrderOnceAndAddInitialisesARunningObject)
{
    core::GameObject& object = space.add_object("o");
    object.add_uninitialized<test::Chained>();
    core::GameObject& child = space.add_object("child");
    child.add_uninitialized<test::Recorder>();
    child.parent_to(&object);
    EXPECT_TRUE(calls().empty()) << "add_uninitialized does not initialise";

    // The second initialize adds nothing to the log. Components initialise in component order,
    // then the children.
    object.initialize();
    object.initialize();
    EXPECT_EQ(calls(), (std::vector<std::string>{"o.Recorder:initialize", "o.Needy:initialize",
                                                  "o.Chained:initialize", "child.Recorder:initialize"}));
    calls().clear();
    // A component added to an initialised object is initialised at once.
    object.add<test::DerivedRecorder>();
    EXPECT_EQ(calls(), std::vector<std::string>{"o.DerivedRecorder:initialize"});
}

TEST_F(GameObjectTest, DestroyIsDeferredOnceAndTakesTheChildren)
{
    core::GameObject& parent = space.add_object("parent");
    parent.add_uninitialized<test::Recorder>();
    parent.add_uninitialized<test::Needy>();
    core::GameObject& child = space.add_object("child");
    child.add_uninitialized<test::Recorder>();
    child.parent_to(&parent);
    parent.initialize();
    core::GameObject& never_initialised = space.add_object("cold");
    never_initialised.add_uninitialized<test::Recorder>();
    calls().clear();

    // The listener checks that the event comes once, only at the flush, and that the handle is
    // still valid while the event runs.
    struct Listener {
        int raised = 0;
        core::ObjectPtr seen;
        void on_destruction(const core::ObjectDestruction& event)
        {
            ++raised;
            seen = event.object;
            EXPECT_TRUE(event.object) << "the object still exists while the event runs";
        }
    } listener;
    parent.event_handler().register_handler(&Listener::on_destruction, &listener);
    const core::ObjectPtr parent_handle = parent.self();
    const core::ObjectPtr child_handle = child.self();

    parent.destroy();
    // The second destroy adds nothing. The child is marked along with its parent.
    parent.destroy();
    never_initialised.destroy();
    EXPECT_TRUE(parent.is_destroying());
    EXPECT_TRUE(child.is_destroying());
    EXPECT_EQ(listener.raised, 0);
    EXPECT_TRUE(calls().empty());

    space.flush_destroyed();
    EXPECT_EQ(listener.raised, 1);
    EXPECT_TRUE(listener.seen == parent_handle);
    // Shutdown runs once, in reverse order per object, and only for initialised components.
    EXPECT_EQ(calls(), (std::vector<std::string>{"parent.Needy:shutdown", "parent.Recorder:shutdown",
                                                  "child.Recorder:shutdown"}));
    EXPECT_FALSE(parent_handle);
    EXPECT_FALSE(child_handle);
    EXPECT_TRUE(space.objects().empty());
    // A second flush finds nothing left to destroy and raises no event.
    space.flush_destroyed();
    EXPECT_EQ(listener.raised, 1);
}

TEST_F(GameObjectTest, DestroyingAChildAloneUnlinksItFromItsParent)
{
    core::GameObject& parent = space.add_object("parent");
    core::GameObject& child = space.add_object("child");
    child.parent_to(&parent);
    // Destroying only the child removes it from its parent's list and leaves the parent alone.
    child.destroy();
    space.flush_destroyed();
    EXPECT_TRUE(parent.children().empty());
    EXPECT_FALSE(parent.is_destroying());
}

TEST_F(GameObjectTest, ActionQueuesRunUntilFinishedAndSurviveClearingThemselves)
{
    core::GameObject& object = space.add_object("o");
    std::vector<std::string> ran;
    // The first queue runs its function, then waits a whole second, so it stays alive until
    // cleared.
    interpolation::ActionQueue& first = object.add_action_queue();
    first.add_function([&] { ran.push_back("first"); });
    first.wait(1.0f);
    interpolation::ActionQueue& clearing = object.add_action_queue();
    // With each update advancing one Time::dt, 0.5 dt of this wait is left after the first update,
    // so the function runs on the second.
    clearing.wait(1.5f * Time::dt);
    clearing.add_function([&] {
        ran.push_back("clearing");
        object.clear_action_queues();
        object.add_action_queue().add_function([&] { ran.push_back("added"); });
    });
    EXPECT_TRUE(object.has_action_queues());

    object.update_action_queues();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    object.update_action_queues();
    // The queue added inside the clearing function first runs on the next update.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "clearing"})) << "a queue added meanwhile waits a frame";
    object.update_action_queues();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "clearing", "added"}));
    EXPECT_FALSE(object.has_action_queues()) << "finished queues are dropped";
}

// Cleared means stopped: the clearing queue runs nothing after the caller, neither a later
// function nor a zero wait nor a tween step, also when the call comes from inside a group.
TEST_F(GameObjectTest, ClearingTheQueuesFromInsideOneStopsItAtOnce)
{
    // In the group case, the clearing queue is the first of two in a group, and its neighbour has
    // a function and a tween waiting.
    for (const bool in_group : {false, true}) {
        SCOPED_TRACE(in_group ? "inside an action group" : "directly in the queue");
        core::GameObject& object = space.add_object("o");
        std::vector<std::string> ran;
        float tweened = 0.0f;
        interpolation::ActionQueue& queue = object.add_action_queue();
        interpolation::ActionQueue* clearing = &queue;
        if (in_group) {
            interpolation::ActionGroup& group = queue.add_action_group();
            clearing = &group.add_action_queue();
            interpolation::ActionQueue& beside = group.add_action_queue();
            beside.add_function([&] { ran.push_back("beside"); });
            beside.interpolate(&tweened, 1.0f, 1.0f);
        }
        clearing->add_function([&] {
            ran.push_back("clearing");
            object.clear_action_queues();
        });
        clearing->add_function([&] { ran.push_back("later"); });
        clearing->wait(0.0f);
        clearing->add_function([&] { ran.push_back("after a zero wait"); });
        clearing->interpolate(&tweened, 1.0f, 1.0f);
        queue.add_function([&] { ran.push_back("after the group"); });

        object.update_action_queues();
        object.update_action_queues();
        // Two updates show that nothing resumes after the clear: not the later function, the zero
        // wait, the tween, the neighbour in the group, or the queue's step after the group.
        EXPECT_EQ(ran, std::vector<std::string>{"clearing"});
        EXPECT_EQ(tweened, 0.0f);
        EXPECT_FALSE(object.has_action_queues());
        object.destroy();
        // The object is flushed so that each pass starts without it.
        space.flush_destroyed();
    }
}

TEST_F(GameObjectTest, WritesTheObjectForm)
{
    core::GameObject& object = space.add_object("o");
    object.set_tag(7);
    object.add_uninitialized<test::Recorder>()->mValue = 4;
    core::GameObject& child = space.add_object("child");
    child.parent_to(&object);
    Json::Value written;
    object.to_json(written);
    // The expected form has name and tag, components as an array of type and properties, with
    // mValue written under "Value", nested children, and a transform whose scale defaults to 1.
    EXPECT_EQ(written["name"], "o");
    EXPECT_EQ(written["tag"], 7);
    EXPECT_EQ(written["components"][0]["type"], "Recorder");
    EXPECT_EQ(written["components"][0]["properties"]["Value"], 4);
    EXPECT_EQ(written["children"][0]["name"], "child");
    EXPECT_EQ(written["transform"]["scale"][1], 1.0);
}

} // namespace
