/*
 * Tests how a lying building material ages. It keeps its look, then flickers its alpha between 0.5
 * and 1, and is destroyed after self_destruct_time; while held it does not age. Another test
 * checks the keys that material_look gives each type, and another checks that a changed type is
 * shown only after initialize. The fixture loads an empty room. lying_material adds an object with
 * a TexturedModel and a BuildingMaterial and sets its timings.
 */
#include "materials_scene.h"

#include "materials/material_look.h"

#include <corvane/graphics/textured_model.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace test {
namespace {

class MaterialAgeing : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("empty_room.json");
    }

    // A material lying alone, its alpha set to a value the flicker never shows.
    core::ObjectPtr lying_material(float self_destruct, float flick_duration, float flick_frequency)
    {
        // An alpha of 0.3 lies outside the flicker's 0.5 to 1 range, so any change from 0.3 marks
        // the flicker.
        core::GameObject& object = add_object(R"({"name": "Lying", "components": [
            {"type": "TexturedModel", "properties": {"Color": [1, 1, 1, 0.3]}}, {"type": "BuildingMaterial"}]})");
        auto& material = *object.get<BuildingMaterial>();
        material.self_destruct_time = self_destruct;
        material.mFlickDuration = flick_duration;
        material.mFlickFrequency = flick_frequency;
        return object.self();
    }
};

TEST_F(MaterialAgeing, LyingMaterialsKeepTheirLookThenFlickerThenGo)
{
    struct Case {
        float self_destruct, flick_duration, flick_frequency;
        std::uint64_t first_flicker_frame; // 0: it goes without flickering
        std::uint64_t destroyed_frame;     // the frame at whose end it is gone (±1 for float sums)
    };
    // The flicker starts at self_destruct minus flick_duration. In the first case that is 10 - 3 =
    // 7 s, the 420th frame's end, so it shows on frame 421, and 10 s ends at frame 601. In the
    // second case the flicker is longer than the life, so it starts on frame 1.
    const Case cases[] = {
        {10.0f, 3.0f, 2.5f, 421, 601}, // 7 s of full look, 3 s of flicker, gone after 10 s
        {2.0f, 5.0f, 1.0f, 1, 121},    // a flicker longer than the life starts at once
        {1.0f, 0.0f, 2.5f, 0, 61},     // no flicker at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("self destruct " + std::to_string(c.self_destruct));
        const core::ObjectPtr material = lying_material(c.self_destruct, c.flick_duration, c.flick_frequency);
        const auto* look = material->get<TexturedModel>();
        std::uint64_t first_flicker = 0, frames = 0;
        float lowest = 1.0f, highest = 0.0f;
        while (material && frames < 2000) {
            run_frame();
            ++frames;
            // The loop breaks before reading the look of a destroyed object.
            if (!material)
                break;
            const float alpha = look->color().a;
            // An exact comparison works because an untouched alpha keeps the same float.
            if (alpha != 0.3f) {
                if (first_flicker == 0)
                    first_flicker = frames;
                lowest = std::min(lowest, alpha);
                highest = std::max(highest, alpha);
            }
        }
        EXPECT_NEAR(static_cast<double>(first_flicker), static_cast<double>(c.first_flicker_frame), 1.0);
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.destroyed_frame), 1.0);
        if (c.first_flicker_frame != 0) {
            EXPECT_NEAR(lowest, 0.5f, 0.01f) << "the alpha swings down to half";
            EXPECT_NEAR(highest, 1.0f, 0.01f) << "and starts from full";
        }
    }
}

TEST_F(MaterialAgeing, TheFlickerRunsAtItsFrequencyFromFullAlpha)
{
    const core::ObjectPtr material = lying_material(10.0f, 3.0f, 2.5f);
    auto& ageing = *material->get<BuildingMaterial>();
    const auto* look = material->get<TexturedModel>();
    run_frames(421);
    for (int frame = 0; frame < 120; ++frame) {
        const float t = ageing.lying_time - 7.0f;
        // With t counted from the start of the flicker, alpha is cos(2π·t·2.5)·0.25 + 0.75. That
        // gives 1 at t = 0 and 0.5 after 0.2 s; the period is 0.4 s.
        EXPECT_NEAR(look->color().a, std::cos(2.0f * 3.1415927f * t * 2.5f) * 0.25f + 0.75f, 1e-5f);
        run_frame();
    }
}

TEST_F(MaterialAgeing, AHeldMaterialNeverAgesAndRestartsItsClockWhenLetGo)
{
    const core::ObjectPtr material = lying_material(1.0f, 0.5f, 2.5f);
    auto& ageing = *material->get<BuildingMaterial>();
    // The flicker would start at 1 - 0.5 = 0.5 s, which is frame 30.
    run_frames(20); // before the flicker would start
    ageing.held = true;
    run_frames(600);
    ASSERT_TRUE(material);
    // While the material is held, lying_time stays 0.
    EXPECT_EQ(ageing.lying_time, 0.0f);
    EXPECT_EQ(material->get<TexturedModel>()->color().a, 0.3f) << "a held material shows no flicker";

    ageing.held = false;
    const std::uint64_t frames = frames_until([&] { return !material; }, 200);
    EXPECT_NEAR(static_cast<double>(frames), 61.0, 1.0) << "the full second runs again";
}

TEST(MaterialLook, EachTypeHasItsKeysAndOthersHaveNone)
{
    // A plain TEST has no scene, so it loads the manifest itself and clears it at the end.
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    struct Case {
        std::uint32_t type;
        const char* model;
        const char* texture;
        const char* icon_model;
        const char* icon_texture;
    };
    // Types 0 to 5 have their raw and processed models. Types 6 and 41 have empty model and
    // texture keys, and their icon falls back to Cube and White. material_look returns the texture
    // first.
    const Case cases[] = {
        {0, "Raw_Wood", "Wood_Color_d", "Raw_Wood", "Wood_Color_d"},
        {1, "Raw_Rock", "Rock_Color_d", "Raw_Rock", "Rock_Color_d"},
        {2, "Raw_Clay", "Raw_Clay_d", "Raw_Clay", "Raw_Clay_d"},
        {3, "Processed_Wood", "Wood_Color_d", "Processed_Wood", "Wood_Color_d"},
        {4, "Processed_Rock", "Rock_Color_d", "Processed_Rock", "Rock_Color_d"},
        {5, "Processed_Clay", "Clay_Color_d", "Processed_Clay", "Clay_Color_d"},
        {6, "", "", "Cube", "White"},
        {41, "", "", "Cube", "White"},
    };
    for (const Case& c : cases) {
        const MaterialType type(c.type);
        EXPECT_EQ(material_model(type).key(), c.model) << c.type;
        EXPECT_EQ(material_texture(type).key(), c.texture) << c.type;
        const auto [texture, model] = material_look(type);
        EXPECT_EQ(model.key(), c.icon_model) << c.type;
        EXPECT_EQ(texture.key(), c.icon_texture) << c.type;
    }
    EXPECT_EQ(std::string(MaterialType::names()[5]), "refined_clay");
    resource::manager::clear();
}

TEST_F(MaterialAgeing, AChangedTypeKeepsItsOldLookUntilInitializedAgain)
{
    const core::ObjectPtr material = spawn_material(MaterialType::clay, {0.0f, 0.0f, 0.0f});
    auto& building_material = *material->get<BuildingMaterial>();
    const auto* look = material->get<TexturedModel>();
    EXPECT_EQ(look->model().key(), "Raw_Clay");
    // Changing the type leaves the model as it was, even after a frame; initialize loads the
    // processed model and texture.
    building_material.mMaterialType = MaterialType::refined_clay;
    run_frame();
    EXPECT_EQ(look->model().key(), "Raw_Clay");
    building_material.initialize();
    EXPECT_EQ(look->model().key(), "Processed_Clay");
    EXPECT_EQ(look->texture().key(), "Clay_Color_d");
}

} // namespace
} // namespace test
