#include "ground_scene.h"

#include "hazards/blockade_squirrel.h"

#include <corvane/graphics/textured_model.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>

namespace test {
namespace {

const glm::vec3 START(0.0f, 0.75f, 0.0f);
const glm::vec3 END(8.0f, 0.75f, 0.0f);
const glm::vec3 ALONG(1.0f, 0.0f, 0.0f);

// One squirrel sent along a wall that the test moves as the blockade does: centred on its
// length, from START toward END, moved before each frame's updates.
class BlockadeSquirrelTest : public GroundScene {
protected:
    // The wall's length as a fraction of START to END, for the frame about to run (1, 2, ...).
    using Length = std::function<float(int frame)>;

    void send(const Length& length, float run_time)
    {
        wall_length = length;
        wall = &add_object(R"({"name": "Wall", "components": []})");
        place_wall(1);
        squirrel = spawn("BlockadeSquirrels", START);
        runner = squirrel->get<BlockadeSquirrel>();
        runner->setup(START, END, run_time, wall->self());
    }
    // Runs one frame; false once the squirrel has gone.
    bool step()
    {
        place_wall(++frames);
        run_frame();
        return static_cast<bool>(squirrel);
    }
    void place_wall(int frame)
    {
        wall->transform().position = START + ALONG * (8.0f * wall_length(frame) / 2.0f);
    }
    float alpha() const { return squirrel->get<TexturedModel>()->color().a; }

    Length wall_length;
    core::GameObject* wall = nullptr;
    core::ObjectPtr squirrel;
    BlockadeSquirrel* runner = nullptr;
    int frames = 0;
};

TEST_F(BlockadeSquirrelTest, BehindAGrowingTipItRunsToTheEndAndBackWithoutFading)
{
    send([](int frame) { return std::min(frame / 60.0f, 1.0f); }, 1.0f);
    float farthest = 0.0f;
    int turned_at = 0;
    while (step() && frames < 200) {
        farthest = std::max(farthest, squirrel->transform().position.x);
        if (!runner->outward && !turned_at)
            turned_at = frames;
        EXPECT_FLOAT_EQ(alpha(), 1.0f);
    }
    EXPECT_FALSE(squirrel) << "gone at the end of its way back";
    EXPECT_FLOAT_EQ(farthest, END.x);
    EXPECT_NEAR(turned_at, 60, 1);
    EXPECT_NEAR(frames, 120, 2);
}

TEST_F(BlockadeSquirrelTest, MeetingAShrinkingTipItTurnsThereAndFadesOutHalfwayBack)
{
    send([](int frame) { return 1.0f - frame / 60.0f; }, 1.0f);
    int turned_at = 0;
    glm::vec3 tip(0.0f);
    glm::vec3 last(0.0f);
    while (step() && frames < 200) {
        last = squirrel->transform().position;
        if (!runner->outward && !turned_at) {
            turned_at = frames;
            tip = last;
            EXPECT_TRUE(runner->fading);
        }
    }
    EXPECT_FALSE(squirrel);
    // They meet halfway, the squirrel running out as fast as the tip comes back.
    EXPECT_NEAR(turned_at, 30, 2);
    EXPECT_NEAR(tip.x, 4.0f, 0.3f);
    // The way back would last as long as the way out; the fade ends it halfway.
    EXPECT_NEAR(frames - turned_at, turned_at / 2, 2);
    EXPECT_NEAR(last.x, tip.x / 2.0f, 0.3f);
}

TEST_F(BlockadeSquirrelTest, HopsOnlyWhenToldAndAboutAsHighAsTold)
{
    struct Case {
        const char* name;
        glm::vec2 pause;
        float jump;
        float up_down;
        float highest; // above the wall's height
    };
    const Case cases[] = {
        {"the defaults keep it on the ground", {0.0f, 0.0f}, 0.0f, 0.1f, 0.0f},
        {"hops up to the jump height", {0.2f, 0.3f}, 1.0f, 0.1f, 1.0f},
        {"a rise of no time is a jump", {0.2f, 0.3f}, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        send([](int frame) { return std::min(frame / 60.0f, 1.0f); }, 1.0f);
        runner->mMinMaxTime = c.pause;
        runner->mJumpHeight = c.jump;
        runner->mUpDownTime = c.up_down;
        runner->next_hop = c.pause.x;
        float highest = 0.0f;
        float lowest = 0.0f;
        while (step() && frames < 200) {
            const float above = squirrel->transform().position.y - START.y;
            ASSERT_TRUE(std::isfinite(above));
            highest = std::max(highest, above);
            lowest = std::min(lowest, above);
        }
        // A hop's last step may pass its top, or its bottom, by a little.
        EXPECT_GE(highest, c.highest - 1e-4f);
        EXPECT_LE(highest, 1.5f * c.highest + 1e-4f);
        EXPECT_GE(lowest, -0.5f * c.jump - 1e-4f);
        wall->destroy();
        frames = 0;
        run_frame();
    }
}

} // namespace
} // namespace test
