/*
 * Tests the graphics resources loaded from the test fixtures. It checks the sizes, counts and
 * durations read from their files, the error text for malformed files, and what a Program records
 * when it is bound and given uniforms. Lookups go through the fixture's get, which asks the
 * resource manager by type and key.
 */
#include "graphics_fixture.h"

#include <corvane/graphics/animation.h>
#include <corvane/graphics/model.h>
#include <corvane/graphics/program.h>
#include <corvane/graphics/texture_2d.h>

#include <filesystem>
#include <stdexcept>

namespace {

using GraphicsResourceTest = test::GraphicsTest;

TEST_F(GraphicsResourceTest, PlaceholderFilesGiveSizesCountsAndDurations)
{
    EXPECT_EQ(get<Texture2D>("grass")->width(), 64);
    EXPECT_EQ(get<Texture2D>("grass")->height(), 32);
    EXPECT_EQ(get<Model>("cube")->vertex_count(), 24u);
    // An empty model loads with zero vertices instead of failing.
    EXPECT_EQ(get<Model>("empty")->vertex_count(), 0u);
    EXPECT_FLOAT_EQ(get<graphics::animation::Animation>("walk")->duration(), 2.0f);
    EXPECT_EQ(get<Program>("grass")->declared_uniforms(), std::vector<std::string>{"windPower"});
    EXPECT_TRUE(get<Program>("plain")->declared_uniforms().empty());
    EXPECT_EQ(std::string(Texture2D::TYPE.name()), "Texture2D");
    EXPECT_EQ(std::string(graphics::animation::Animation::TYPE.name()), "Animation");
}

TEST_F(GraphicsResourceTest, MalformedAssetFilesNameTheFileAndKey)
{
    struct Case {
        const rtti::Type* type;
        const char* key;
        const char* message;
    };
    // Each malformed file must throw a runtime_error whose text begins with its path under the
    // type's folder and names the field at fault.
    const Case cases[] = {
        {&Texture2D::TYPE, "negative", "textures/negative.json: \"width\" must be a number of at least 0"},
        {&Texture2D::TYPE, "text_width", "textures/text_width.json: \"width\" must be a number of at least 0"},
        {&Texture2D::TYPE, "huge", "textures/huge.json: \"width\" is too large"},
        {&Texture2D::TYPE, "list", "textures/list.json: expected an object"},
        {&Program::TYPE, "bad_uniforms", "programs/bad_uniforms.json: \"uniforms\" must be an array of names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            resource::manager::detail::lookup(*c.type, c.key);
            // This is reached only if lookup returns instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // A key whose file cannot be read surfaces as std::filesystem::filesystem_error.
    EXPECT_THROW(get<Texture2D>("gone"), std::filesystem::filesystem_error);
}

TEST_F(GraphicsResourceTest, ProgramRecordsBindingAndUniforms)
{
    Program& grass = *get<Program>("grass");
    // Starts at 0 and goes up by one for each bind call.
    EXPECT_EQ(grass.bind_count(), 0u);
    grass.bind();
    grass.set_uniform("windPower", glm::vec3(1.0f, 0.0f, 0.5f));
    grass.set_uniform("windPower", glm::vec3(2.0f, 0.0f, 0.5f));
    // The grass file declares only windPower, yet time is still recorded, so setting a uniform is
    // not limited to declared names.
    grass.set_uniform("time", 3.5f);
    EXPECT_EQ(grass.bind_count(), 1u);
    ASSERT_NE(grass.uniform<glm::vec3>("windPower"), nullptr);
    EXPECT_EQ(*grass.uniform<glm::vec3>("windPower"), glm::vec3(2.0f, 0.0f, 0.5f)) << "the last value counts";
    // uniform<T> returns null when the name is unset or was stored as another type.
    EXPECT_EQ(grass.uniform<float>("windPower"), nullptr) << "asked as the wrong type";
    EXPECT_EQ(*grass.uniform<float>("time"), 3.5f);
    EXPECT_EQ(grass.uniform<int>("missing"), nullptr);
}

} // namespace
