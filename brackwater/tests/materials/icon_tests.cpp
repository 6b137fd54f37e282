/*
 * Tests the orbital material icon spawned into an empty room. Its Orbital component moves it on a
 * circle around its spawn point in the x-z plane. Its RecipeElementRenderControl picks the model,
 * texture and visibility from the recipe slot it points at. Each test spawns its own icon through
 * icon_at.
 */
#include "materials_scene.h"

#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"

#include <corvane/graphics/textured_model.h>

#include <cmath>

namespace test {
namespace {

class IconTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("empty_room.json");
    }

    core::GameObject& icon_at(const glm::vec3& position)
    {
        // The returned reference is only usable while the scene keeps the spawned object alive,
        // because the local ObjectPtr goes out of scope here.
        const core::ObjectPtr icon = spawn("OrbitalMaterialIcon", position);
        return *icon;
    }
};

TEST_F(IconTest, AnOrbitCirclesTheStartPointInTheGroundPlane)
{
    struct Case {
        float speed, distance, start_angle;
        float seconds;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 1.0f},
        {2.0f, 0.5f, 1.0f, 0.5f},
        {0.0f, 2.0f, 3.1415927f, 1.0f}, // no speed: it stays at its start angle
        {1.0f, 0.0f, 0.0f, 1.0f},       // no distance: it stays at the centre
    };
    for (const Case& c : cases) {
        core::GameObject& icon = icon_at({1.0f, 2.0f, 3.0f});
        auto& orbital = *icon.get<Orbital>();
        orbital.mRotationSpeed = c.speed;
        orbital.mDistance = c.distance;
        orbital.mAngle = c.start_angle;
        // Seconds become a whole number of frames. For example, if DT were 1/60, 0.5 s gives
        // lround(30) = 30 frames.
        run_frames(static_cast<std::uint64_t>(std::lround(c.seconds / DT)));
        const float angle = orbital.mAngle;
        // The angle grows linearly with speed. The second case starts at 1.0 and turns 2.0 × 0.5 =
        // 1.0, so 2.0 is expected.
        EXPECT_NEAR(angle, c.start_angle + c.speed * c.seconds, 1e-4f);
        // The position is the spawn point plus (cos, 0, sin) of the angle times the distance. y is
        // never touched, so it is compared exactly.
        EXPECT_NEAR(icon.transform().position.x, 1.0f + std::cos(angle) * c.distance, 1e-5f);
        EXPECT_EQ(icon.transform().position.y, 2.0f);
        EXPECT_NEAR(icon.transform().position.z, 3.0f + std::sin(angle) * c.distance, 1e-5f);
        // Every case spawns at the same spot, so the previous icon is destroyed before the next
        // one is made.
        icon.destroy();
    }
}

TEST_F(IconTest, AnIconShowsItsOpenSlotAndHidesOtherwise)
{
    core::GameObject& icon = icon_at({0.0f, 0.0f, 0.0f});
    const auto* model = icon.get<TexturedModel>();
    auto& control = *icon.get<RecipeElementRenderControl>();
    run_frame();
    EXPECT_FALSE(model->is_visible()) << "no slot was ever given";

    Recipe::RecipeElement slot;
    slot.type = MaterialType::refined_wood;
    // The control keeps only a pointer to this stack slot, so the test clears it again before the
    // slot goes out of scope.
    control.element = &slot;
    run_frame();
    EXPECT_TRUE(model->is_visible());
    EXPECT_EQ(model->model().key(), "Processed_Wood");
    EXPECT_EQ(model->texture().key(), "Wood_Color_d");

    // For a type value the control does not map, the model and texture fall back to Cube and White
    // instead of hiding.
    slot.type = MaterialType(9);
    run_frame();
    EXPECT_EQ(model->model().key(), "Cube") << "a wrong slot still shows";
    EXPECT_EQ(model->texture().key(), "White");

    // A delivered slot hides the icon, whatever its type.
    slot.delivered = true;
    run_frame();
    EXPECT_FALSE(model->is_visible());
    control.element = nullptr;
}

} // namespace
} // namespace test
