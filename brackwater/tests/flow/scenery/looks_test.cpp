/*
 * Builds look-changing scenery components from JSON and reads back what they did. FlagCloth is
 * checked for which ties it pins at each grid resolution, its default size and its serialization.
 * RandomTexture is checked for choosing only from its list, and colorchange for rules that scale
 * each model's base colour by random factors, whole or per channel. RandomSoundPlayer is checked
 * for picking up its object's emitter. Most cases add objects through add_object on a loaded or
 * empty space. Where a case repeats, it destroys its object or starts a fresh game so that earlier
 * results cannot leak into the next case.
 */
#include "scenery_scene.h"

#include "flow/scenery/color_change.h"
#include "flow/scenery/flag_cloth.h"
#include "flow/scenery/random_sound_player.h"
#include "flow/scenery/random_texture.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/sprite.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/random/random.h>

#include <glm/vec4.hpp>
#include <json/value.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using LooksTest = SceneryScene;

// Colours as vectors, so that a mismatch prints its channels.
glm::vec4 channels(const math::Color& color)
{
    // The return converts math::Color to glm::vec4 implicitly, which is what lets EXPECT_EQ print
    // the four floats on a mismatch.
    return color;
}

TEST_F(LooksTest, TheFlagIsHeldOnlyByTheTiesItsGridHas)
{
    using Pin = std::pair<std::size_t, std::size_t>;
    // Each tie is a (row, column) particle on the top row, listed in the order the cases expect
    // them to drop out as the grid narrows.
    const std::vector<Pin> ties = {{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 38}, {0, 39}, {0, 40}, {0, 41}};
    struct Case {
        int resolution;
        std::size_t pinned; // the first ties that exist at that resolution
    };
    // A tie exists only when its column is below the resolution. At 41 the columns 10 to 13 and 38
    // to 40 remain, giving 7. At 39 only 10 to 13 and 38 remain, giving 5. At 12 only 10 and 11
    // remain, and at 10 or below none do.
    const Case cases[] = {{50, 8}, {42, 8}, {41, 7}, {39, 5}, {14, 4}, {12, 2}, {10, 0}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resolution " << c.resolution);
        core::GameObject& flag = add_object(R"({"name": "Flag", "components": [{"type": "FlagCloth", "properties":
                                            {"Resolution": )" + std::to_string(c.resolution) + "}}]}");
        FlagCloth& cloth = *flag.get<FlagCloth>();
        EXPECT_EQ(cloth.pinned_count(), c.pinned);
        for (std::size_t i = 0; i < c.pinned; ++i)
            EXPECT_TRUE(cloth.particle(ties[i].first, ties[i].second).is_pinned()) << ties[i].second;
        // Column 9 exists only on grids wider than nine, and it must stay unpinned there.
        if (c.resolution > 9) {
            EXPECT_FALSE(cloth.particle(0, 9).is_pinned()) << "the rest of the top row hangs free";
        }
        // A frame runs after destroy so that the space handles the removal before the next case
        // adds another object named Flag.
        flag.destroy();
        run_frame();
    }
}

TEST_F(LooksTest, TheFlagIsFiveUnitsAcrossAndOtherwiseReadsAsTheCloth)
{
    core::GameObject& flag = add_object(R"({"name": "Flag", "components": [{"type": "FlagCloth"}]})");
    // With no properties the size is CLOTH_SIZE and all eight ties are pinned.
    EXPECT_FLOAT_EQ(flag.get<FlagCloth>()->size(), FlagCloth::CLOTH_SIZE);
    EXPECT_EQ(flag.get<FlagCloth>()->pinned_count(), 8u);

    core::GameObject& small = add_object(R"({"name": "Small", "components": [{"type": "FlagCloth",
                                          "properties": {"Size": 2, "Texture": "Flag", "Visible": false}}]})");
    const FlagCloth& cloth = *small.get<FlagCloth>();
    EXPECT_FLOAT_EQ(cloth.size(), 2.0f);
    EXPECT_EQ(cloth.texture().key(), "Flag");
    EXPECT_FALSE(cloth.is_visible());
    // Size is read back from the written JSON as a float equal to 2, the value set through the
    // properties.
    Json::Value written;
    cloth.to_json(written);
    EXPECT_EQ(written["Size"].asFloat(), 2.0f) << "written in the cloth's own form";
}

TEST_F(LooksTest, RandomTextureShowsOneTextureOfItsListOrLeavesTheSpriteAlone)
{
    // An empty list must leave the sprite's own "White". A list of one must always give that
    // texture. A list of three must show each of them at least once over the draws.
    struct Case {
        const char* textures;
        std::set<std::string> seen; // over many draws
    };
    const Case cases[] = {
        {"[]", {"White"}},
        {R"(["Cloud_B"])", {"Cloud_B"}},
        {R"(["Cloud_A", "Cloud_B", "Cloud_C"])", {"Cloud_A", "Cloud_B", "Cloud_C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textures);
        std::set<std::string> seen;
        for (int draw = 0; draw < 30; ++draw) {
            // Each draw is a new object, so RandomTexture chooses afresh every time the object is
            // added.
            core::GameObject& cloud = add_object(
                std::string(R"({"name": "Cloud", "components": [{"type": "Sprite", "properties": {"Texture": "White"}},
                            {"type": "RandomTexture", "properties": {"Textures": )") + c.textures + "}}]}");
            seen.insert(cloud.get<Sprite>()->texture().key());
            cloud.destroy();
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(LooksTest, ColourRulesScaleTheBaseColourOfEveryModelOfTheirName)
{
    const math::Color earth(0.6f, 0.4f, 0.2f, 0.8f);
    struct Case {
        const char* what;
        const char* rules;
        math::Color rock;  // both rocks
        math::Color ghost; // a sprite, never a model
    };
    // This is the colour the rocks and the Ghost sprite of recolour.json must keep when no rule
    // applies to them.
    const math::Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
    // With both bounds at 0.5, one factor for the whole colour gives (0.3, 0.2, 0.1) and keeps
    // alpha 0.8. A factor per channel also halves the alpha, to 0.4.
    const Case cases[] = {
        {"factors of exactly 1 give the base colour",
         R"([{"objects_to_change": "Rock", "color_to_change": [0.6, 0.4, 0.2, 0.8]}])", earth, untouched},
        {"one factor for the whole colour keeps its alpha",
         R"([{"objects_to_change": "Rock", "color_to_change": [0.6, 0.4, 0.2, 0.8], "random_min": 0.5,
              "random_max": 0.5, "componentwise_change": false}])",
         math::Color(0.3f, 0.2f, 0.1f, 0.8f), untouched},
        {"one factor per channel scales the alpha too",
         R"([{"objects_to_change": "Rock", "color_to_change": [0.6, 0.4, 0.2, 0.8], "random_min": 0.5,
              "random_max": 0.5}])",
         math::Color(0.3f, 0.2f, 0.1f, 0.4f), untouched},
        {"a later rule for the same name wins",
         R"([{"objects_to_change": "Rock", "color_to_change": [1, 0, 0, 1]},
             {"objects_to_change": "Rock", "color_to_change": [0.6, 0.4, 0.2, 0.8]}])", earth, untouched},
        {"no object of the name, or no model on it, changes nothing",
         R"([{"objects_to_change": "Nobody"}, {"objects_to_change": "Ghost"}])", untouched, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game and a fresh load give every case unpainted rocks, since an earlier
        // Painter's colours would otherwise stay on them.
        game = std::make_unique<space::Game>();
        load("recolour.json");
        add_object(std::string(R"({"name": "Painter", "components": [{"type": "colorchange", "properties":
                               {"Change_of_colors": )") + c.rules + "}}]}");
        // Every object named Rock must carry the case's colour; the Ghost is a sprite, so no rule
        // may touch it.
        for (const core::ObjectPtr& rock : space().find_all(std::string_view("Rock")))
            EXPECT_EQ(channels(rock->get<TexturedModel>()->color()), channels(c.rock));
        EXPECT_EQ(channels(component<Sprite>("Ghost").color()), channels(c.ghost));
    }
}

TEST_F(LooksTest, ChannelFactorsAreDrawnRedGreenBlueAlphaAndAProgramIsGivenOnlyWhenSet)
{
    // Seeding 7, drawing eight factors, and then seeding 7 again lets the test predict the very
    // factors colorchange will draw for the two rocks.
    load("recolour.json");
    random::seed(7);
    std::vector<float> factors;
    for (int i = 0; i < 8; ++i)
        factors.push_back(random::Float(0.5f, 1.5f));
    random::seed(7);
    add_object(R"({"name": "Painter", "components": [{"type": "colorchange", "properties": {"Change_of_colors": [
                    {"objects_to_change": "Rock", "color_to_change": [0.2, 0.4, 0.6, 0.8], "random_min": 0.5,
                     "random_max": 1.5, "program_to_use": "basic"}]}}]})");
    const std::vector<core::ObjectPtr> rocks = space().find_all(std::string_view("Rock"));
    ASSERT_EQ(rocks.size(), 2u);
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        // Rock i takes draws 4i to 4i+3, in the order red, green, blue, alpha. For example, rock 1
        // uses factors[4] to factors[7], which assumes the rocks are painted in find_all's order.
        const float* f = &factors[4 * i];
        const TexturedModel& model = *rocks[i]->get<TexturedModel>();
        EXPECT_EQ(channels(model.color()), glm::vec4(f[0] * 0.2f, f[1] * 0.4f, f[2] * 0.6f, f[3] * 0.8f)) << i;
        EXPECT_EQ(model.program().key(), "basic");
    }

    // A rule naming only the objects uses its defaults: colour 1 and factors of 1, which give (1,
    // 1, 1, 1). Its empty program leaves "basic" in place.
    add_object(R"({"name": "Painter", "components": [{"type": "colorchange", "properties":
                   {"Change_of_colors": [{"objects_to_change": "Rock"}]}}]})");
    EXPECT_EQ(rocks[0]->get<TexturedModel>()->program().key(), "basic") << "an empty program leaves theirs";
    EXPECT_EQ(channels(rocks[0]->get<TexturedModel>()->color()), glm::vec4(1.0f));
}

TEST_F(LooksTest, AColourRuleReadFromPartOfItsKeysKeepsTheOtherDefaults)
{
    // The painter is built directly here rather than added to the space, so only from_json and
    // to_json are exercised.
    colorchange painter;
    Json::Value data;
    data["Change_of_colors"][0]["objects_to_change"] = "Rock";
    data["Change_of_colors"][0]["random_max"] = 2.0;
    painter.from_json(data);
    ASSERT_EQ(painter.Change_of_colors.size(), 1u);
    const ColorProperties& rule = painter.Change_of_colors[0];
    EXPECT_EQ(rule.objects_to_change, "Rock");
    // Keys left out keep their defaults: colour all ones, random_min 1, componentwise on and no
    // program, while random_max takes the given 2.
    EXPECT_EQ(channels(rule.color_to_change), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(rule.random_min, 1.0f);
    EXPECT_FLOAT_EQ(rule.random_max, 2.0f);
    EXPECT_TRUE(rule.componentwise_change);
    EXPECT_FALSE(rule.program_to_use);

    Json::Value written;
    painter.to_json(written);
    // JsonCpp lists member names in key order, so the expectation is alphabetical. It checks that
    // all six keys are written even though only two were read.
    EXPECT_EQ(written["Change_of_colors"][0].getMemberNames(),
              (std::vector<std::string>{"color_to_change", "componentwise_change", "objects_to_change",
                                        "program_to_use", "random_max", "random_min"}));
}

TEST_F(LooksTest, TheRandomSoundListTakesItsEmitterAndPlaysNothingByItself)
{
    // The sound list sits under a nested "Sounds" object holding both the names and the volume.
    core::GameObject& birds = add_object(R"({"name": "Birds", "components": [{"type": "RandomSoundPlayer",
        "properties": {"Sounds": {"Sounds": ["Birdsong1", "Birdsong2"], "Volume": 0.4}}}]})");
    // A full second of frames passes before the check, so an empty history means the player
    // started nothing on its own in that time.
    run_seconds(1.0f);
    const RandomSoundPlayer& player = *birds.get<RandomSoundPlayer>();
    ASSERT_NE(player.emitter, nullptr);
    EXPECT_EQ(player.emitter, birds.get<audio::SoundEmitter>());
    EXPECT_EQ(player.mSounds.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(player.mSounds.volume, 0.4f);
    EXPECT_TRUE(player.emitter->history().empty());
}

} // namespace
} // namespace test
