/*
 * Tests ActionQueue, which runs its actions in order from update calls paced by Time::dt. Its
 * actions are functions, waits, tweens through interpolate, and groups of parallel queues from
 * add_action_group. update returns true once the queue has finished. An action that ends partway
 * through a frame lets the next one start in that frame with the unused time. Functions run from a
 * queue may add to it, clear it or destroy it. The fixture sets 0.25 s frames so that frame counts
 * come out exact.
 */
#include <corvane/application/time.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ActionQueueTest : public ::testing::Test {
protected:
    // Time::dt is global. A step of 0.25 s is exact in binary floating point, and the usual 1/60 s
    // is restored afterwards.
    void SetUp() override { Time::dt = 0.25f; }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    std::function<void()> note(const std::string& what)
    {
        // The lambda captures this, so it logs into the fixture's log for as long as a queue keeps
        // it.
        return [this, what] { log.push_back(what); };
    }
    // Updates until the queue reports it has finished; the number of updates it took.
    int run_to_end(interpolation::ActionQueue& queue, int limit = 100)
    {
        for (int frame = 1; frame <= limit; ++frame)
            if (queue.update())
                return frame;
        // Returns -1 when the limit passes before the queue finishes.
        return -1;
    }

    std::vector<std::string> log;
    interpolation::ActionQueue queue;
};

TEST_F(ActionQueueTest, FunctionsAndZeroWaitsAtTheHeadRunInTheSameFrame)
{
    queue.add_function(note("a"));
    // A zero wait ends at once, so b also runs in the first update.
    queue.wait(0.0f);
    queue.add_function(note("b"));
    queue.wait(0.5f);
    queue.add_function(note("c"));

    // The first update runs only 0.25 s of the 0.5 s wait.
    EXPECT_FALSE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(queue.update()); // 0.5 s = two frames of 0.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(queue.empty());
}

TEST_F(ActionQueueTest, WaitsLastUntilTheirSecondsHaveRun)
{
    struct Case {
        float seconds;
        int frames;
    };
    // A wait takes ceil(seconds / 0.25) updates, but at least one: 0.3 s takes 2, 1.0 s takes 4,
    // and 0 s still takes one update to finish.
    for (const Case c : {Case{0.0f, 1}, Case{0.1f, 1}, Case{0.25f, 1}, Case{0.3f, 2}, Case{1.0f, 4}}) {
        SCOPED_TRACE(c.seconds);
        interpolation::ActionQueue waiting;
        waiting.wait(c.seconds);
        EXPECT_EQ(run_to_end(waiting), c.frames);
    }
}

TEST_F(ActionQueueTest, ActionsInARowShareTheFramesTimeAndLastTheirDurationsTogether)
{
    // With 0.25 s frames the wait behind the first action ends on the update at which both
    // durations together have run: what the first leaves of its last frame is not lost.
    float value = 0.0f;
    struct Case {
        const char* first;
        std::function<void(interpolation::ActionQueue&)> add_first;
        int updates;
    };
    // The 0.5 s cases total 0.5 + 0.625 = 1.125 s, which needs ceil(1.125 / 0.25) = 5 updates. The
    // 0.375 s cases total 1.0 s, which needs 4. If the 0.125 s left over from the first action's
    // last frame were lost, the 0.375 s cases would take 5.
    const Case cases[] = {
        {"a wait of 0.5 s", [](interpolation::ActionQueue& q) { q.wait(0.5f); }, 5},
        {"a wait of 0.375 s", [](interpolation::ActionQueue& q) { q.wait(0.375f); }, 4},
        {"a tween of 0.5 s", [&value](interpolation::ActionQueue& q) { q.interpolate(&value, 1.0f, 0.5f); }, 5},
        {"a tween of 0.375 s", [&value](interpolation::ActionQueue& q) { q.interpolate(&value, 1.0f, 0.375f); }, 4},
        // A group leaves what its slowest queue left.
        {"a group of 0.5 s and 0.375 s",
         [](interpolation::ActionQueue& q) {
             interpolation::ActionGroup& group = q.add_action_group();
             group.add_action_queue().wait(0.5f);
             group.add_action_queue().wait(0.375f);
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        interpolation::ActionQueue chain;
        c.add_first(chain);
        chain.add_function(note("between"));
        chain.wait(0.625f);
        chain.add_function(note("end"));
        log.clear();
        EXPECT_EQ(run_to_end(chain), c.updates);
        EXPECT_EQ(log, (std::vector<std::string>{"between", "end"}));
    }
}

TEST_F(ActionQueueTest, AnEmptyQueueHasFinished)
{
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.update());
}

TEST_F(ActionQueueTest, AGroupEndsWhenAllItsQueuesHaveEndedAndTheNextActionRunsThatFrame)
{
    interpolation::ActionGroup& group = queue.add_action_group();
    interpolation::ActionQueue& short_one = group.add_action_queue();
    short_one.wait(0.5f);
    short_one.add_function(note("short"));
    interpolation::ActionQueue& long_one = group.add_action_queue();
    long_one.wait(1.0f);
    long_one.add_function(note("long"));
    queue.add_function(note("after"));

    // After two updates (0.5 s) only the short queue has ended. The long one ends at the fourth
    // update (1.0 s), and "after" runs in that same update.
    EXPECT_FALSE(queue.update());
    EXPECT_FALSE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"short"}));
    EXPECT_FALSE(queue.update());
    EXPECT_TRUE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"short", "long", "after"}));
}

TEST_F(ActionQueueTest, AGroupWithoutQueuesEndsAtOnce)
{
    // A group with no queues finishes as soon as it starts, so "after" runs in the first update.
    queue.add_action_group();
    queue.add_function(note("after"));
    EXPECT_TRUE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(ActionQueueTest, AFunctionMayAddToItsQueueAndTheAdditionRunsWhenReached)
{
    queue.add_function([this] {
        log.push_back("first");
        // The addition lands behind the wait, so it only runs once the wait ends.
        queue.add_function(note("added"));
    });
    queue.wait(0.5f);
    EXPECT_FALSE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ActionQueueTest, AFunctionMayClearItsQueue)
{
    queue.add_function([this] {
        log.push_back("clearing");
        // Clearing drops the remaining function, and update then reports the queue finished.
        queue.clear();
    });
    queue.add_function(note("dropped"));
    EXPECT_TRUE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"clearing"}));
}

// A clear reaches into the group that runs: its queues stop too, the clearing one included.
TEST_F(ActionQueueTest, ClearingFromInsideAGroupStopsTheGroupAndItsQueue)
{
    interpolation::ActionGroup& group = queue.add_action_group();
    interpolation::ActionQueue& first = group.add_action_queue();
    first.add_function([this] {
        log.push_back("clearing");
        queue.clear();
    });
    first.add_function(note("after the clear"));
    group.add_action_queue().add_function(note("the next queue"));
    queue.add_function(note("after the group"));

    // Neither the rest of the first queue, the second queue, nor the function after the group
    // runs.
    EXPECT_TRUE(queue.update());
    EXPECT_EQ(log, (std::vector<std::string>{"clearing"}));
    EXPECT_TRUE(queue.empty());
}

TEST_F(ActionQueueTest, AFunctionMayDestroyItsQueue)
{
    auto owned = std::make_unique<interpolation::ActionQueue>();
    // The function destroys the very queue that is running it.
    owned->add_function([&] { owned.reset(); });
    owned->add_function(note("never"));
    // The queue is gone: it reports nothing left for its owner to drop.
    EXPECT_FALSE(owned->update());
    EXPECT_EQ(owned, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionQueueTest, ACopyRunsCopiesOfTheRemainingActionsWithTheirProgress)
{
    queue.wait(0.5f);
    queue.add_function(note("done"));
    queue.update(); // half of the wait
    // The copy keeps the 0.25 s already run, so one more update finishes it.
    interpolation::ActionQueue copy(queue);

    // size counts both the wait and the function still left in the queue.
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_TRUE(copy.update());
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(queue.size(), 2u); // the original is untouched
}

} // namespace
