/*
 * Tests a cloth renderable made of a square grid of particles. It checks the default pins, the
 * index bounds, how pins set by a subclass or by a sibling component survive initialisation, and
 * the resolution read from data, which is capped at MAX_RESOLUTION. pins lists every pinned
 * particle so that the expectations can be exact.
 */
#include "graphics_fixture.h"

#include <corvane/graphics/cloth_renderable.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A cloth that sets its own pins when it is built, as a flag does.
class PinnedCloth : public graphics::ClothRenderable {
public:
    // 5.0f is the cloth size, which the test reads back through size().
    PinnedCloth() : ClothRenderable(5.0f) {}
    void constructor() override
    {
        // unpin_all runs after the base setup, so only columns 10 and 41 of row 0 stay pinned,
        // whatever the base had pinned.
        ClothRenderable::constructor();
        unpin_all();
        for (std::size_t column : {10, 41})
            particle(0, column).pin();
        // Counts the builds, so the test can show that initialize builds the grid exactly once.
        ++constructions;
    }
    int constructions = 0;
};

// Sets pins on its object's cloth at its own initialize, which runs before the cloth's.
class Canopy : public core::Component {
public:
    void initialize() override
    {
        // The result is dereferenced without a check, so the object must already hold a cloth when
        // this runs.
        auto& cloth = *owner().get_derived_from<graphics::ClothRenderable>();
        for (std::size_t column = 0; column < 50; ++column)
            cloth.particle(0, column).unpin();
        cloth.particle(0, 0).pin();
        cloth.particle(49, 49).pin();
    }
};

// The scan goes row by row, so the pairs come out sorted by row and then column, e.g. {0,0} before
// {49,49}.
std::vector<std::pair<std::size_t, std::size_t>> pins(graphics::ClothRenderable& cloth)
{
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (std::size_t row = 0; row < cloth.resolution(); ++row)
        for (std::size_t column = 0; column < cloth.resolution(); ++column)
            if (cloth.particle(row, column).is_pinned())
                result.emplace_back(row, column);
    return result;
}

using ClothTest = test::GraphicsTest;

TEST_F(ClothTest, FreshClothHangsFromItsTopRow)
{
    graphics::ClothRenderable cloth(2.0f);
    EXPECT_EQ(cloth.resolution(), 50u);
    EXPECT_EQ(cloth.pinned_count(), 50u);
    EXPECT_TRUE(cloth.particle(0, 49).is_pinned());
    EXPECT_FALSE(cloth.particle(1, 0).is_pinned());
    // A size-2 cloth spans -1 to 1 on x and y, with row 0 at the top (y = 1) and column 0 at the
    // left (x = -1).
    EXPECT_EQ(cloth.particle(0, 0).position(), glm::vec3(-1.0f, 1.0f, 0.0f));
    EXPECT_EQ(cloth.particle(49, 49).position(), glm::vec3(1.0f, -1.0f, 0.0f));
    // Indexes are range-checked, and 50 is one past the last row or column.
    EXPECT_THROW(cloth.particle(50, 0), std::out_of_range);
    EXPECT_THROW(cloth.particle(0, 50), std::out_of_range);
    cloth.unpin_all();
    EXPECT_EQ(cloth.pinned_count(), 0u);
}

TEST_F(ClothTest, DerivedClothSetsItsPinsOnceAtInitialize)
{
    core::GameObject& object = space.add_object("Flag");
    auto* cloth = static_cast<PinnedCloth*>(object.add_uninitialized(std::make_unique<PinnedCloth>()));
    object.initialize();
    EXPECT_EQ(cloth->constructions, 1);
    EXPECT_EQ(pins(*cloth), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 10}, {0, 41}}));
    EXPECT_FLOAT_EQ(cloth->size(), 5.0f);
}

TEST_F(ClothTest, PinsSetBeforeTheClothInitialisesAreKept)
{
    core::GameObject& object = space.add_object("Parachute");
    object.add_uninitialized(std::make_unique<Canopy>());
    // Canopy was added first, so its pins must outlast the cloth's own setup. The result is only
    // {0,0} and {49,49}, not the default top row.
    object.add<graphics::ClothRenderable>();
    object.initialize();
    auto& cloth = *object.get<graphics::ClothRenderable>();
    EXPECT_EQ(pins(cloth), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {49, 49}}));
}

TEST_F(ClothTest, GridFollowsTheResolutionReadFromData)
{
    graphics::ClothRenderable cloth;
    Json::Value json;
    json["Resolution"] = 8;
    json["Size"] = 7.0;
    cloth.from_json(json);
    EXPECT_EQ(cloth.resolution(), 8u);
    // A size of 7 puts the corner at half of it: x = -3.5 and y = 3.5.
    EXPECT_EQ(cloth.particle(0, 0).position(), glm::vec3(-3.5f, 3.5f, 0.0f));
    EXPECT_THROW(cloth.particle(0, 8), std::out_of_range);

    // A resolution of 1000000 is clamped to MAX_RESOLUTION.
    json["Resolution"] = 1000000;
    cloth.from_json(json);
    EXPECT_EQ(cloth.resolution(), graphics::ClothRenderable::MAX_RESOLUTION) << "absurd data stays bounded";
    cloth.particle(0, 3).unpin();
    EXPECT_FALSE(cloth.particle(0, 3).is_pinned()) << "the capped grid is not rebuilt on every access";
}

} // namespace
