/*
 * Tests colliders on scene objects: their world shapes, derived from the object's world position
 * and scale; when they count as active; their flat JSON keys; creation by type name; the collision
 * group handle's JSON form; and the global table of which groups meet. The test::Scene fixture's
 * object and box helpers create objects with a position and scale, and collider_of fetches an
 * object's collider.
 */
#include "../physics/scene.h"

#include <corvane/collision/collision_group_handle.h>

#include <json/value.h>

namespace {

using test::collider_of;

class Colliders : public test::Scene {};

TEST_F(Colliders, ABoxFollowsTheWorldPositionAndScaleOfItsObject)
{
    core::GameObject& parent = object("Parent", {10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    core::GameObject& wall = box("Wall", {1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, -0.5f});
    wall.parent_to(&parent);
    // The wall's shape is checked as a box below, so the downcast reaches its offset and size
    // setters.
    auto& collider = static_cast<collision::BoxCollider&>(collider_of(wall));
    collider.set_offset({0.0f, 0.5f, 0.0f});
    collider.set_size({1.0f, 1.0f, 2.0f});

    const collision::Shape shape = collider.world_shape();
    EXPECT_EQ(shape.kind, collision::Shape::Kind::box);
    // World position (12, 0, 0), world scale (2, 6, -1); the offset is in scaled units.
    EXPECT_EQ(shape.centre, glm::vec3(12.0f, 3.0f, 0.0f));
    // Half extents are size times |scale| over 2: (1·2, 1·6, 2·1)/2 = (1, 3, 1). So the negative z
    // scale still yields a positive extent, and the offset's 0.5 in y becomes 0.5·6 = 3.
    EXPECT_EQ(shape.half_extents, glm::vec3(1.0f, 3.0f, 1.0f));
    // The bounds' minimum is the centre minus the half extents: (12 - 1, 3 - 3, 0 - 1).
    EXPECT_EQ(collider.world_bounds().min, glm::vec3(11.0f, 0.0f, -1.0f));
}

TEST_F(Colliders, ASphereGrowsWithTheLargestScale)
{
    core::GameObject& ball = object("Ball", {0.0f, 1.0f, 0.0f}, {1.0f, -3.0f, 2.0f});
    auto* sphere = ball.add_uninitialized<collision::SphereCollider>();
    EXPECT_EQ(sphere->radius(), 0.5f);
    const collision::Shape shape = sphere->world_shape();
    EXPECT_EQ(shape.kind, collision::Shape::Kind::sphere);
    // The default radius 0.5 is multiplied by the largest scale magnitude, |-3|, giving 1.5.
    EXPECT_EQ(shape.radius, 1.5f);
    EXPECT_EQ(shape.centre, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(Colliders, ActiveOnlyWhenInitialisedEnabledAndNotBeingDestroyed)
{
    core::GameObject& crate = object("Crate", glm::vec3(0.0f));
    auto* collider = crate.add_uninitialized<collision::BoxCollider>();
    // A collider added without initialising its object stays inactive; being enabled is not
    // enough.
    EXPECT_FALSE(collider->is_active());
    crate.initialize();
    EXPECT_TRUE(collider->is_active());
    collider->set_enabled(false);
    EXPECT_FALSE(collider->is_active());
    collider->set_enabled(true);
    crate.destroy();
    // Destroying the object deactivates the collider while it is still enabled.
    EXPECT_FALSE(collider->is_active());
}

TEST(ColliderData, KeysRoundTripAndBaseKeysAreFlat)
{
    Json::Value data;
    data["Ghost"] = true;
    data["CollisionGroup"] = 4;
    data["Size"] = Json::Value(Json::arrayValue);
    for (double v : {2.0, 1.0, 0.5})
        data["Size"].append(v);

    collision::BoxCollider box;
    // "Ghost" and "CollisionGroup" belong to the base collider, yet they sit in the same flat
    // object as the box's "Size".
    box.from_json(data);
    EXPECT_TRUE(box.is_ghost());
    EXPECT_EQ(box.collision_group(), collision::CollisionGroupHandle(4));
    EXPECT_EQ(box.size(), glm::vec3(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(box.offset(), glm::vec3(0.0f)) << "a missing key keeps the default";

    Json::Value written;
    box.to_json(written);
    EXPECT_EQ(written["Ghost"], true);
    EXPECT_EQ(written["CollisionGroup"], 4);
    // Offset is written even though the input lacked it, as a three-element array.
    EXPECT_EQ(written["Offset"].size(), 3u);
    EXPECT_EQ(written["Size"], data["Size"]);

    collision::SphereCollider sphere;
    Json::Value radius;
    radius["Radius"] = 2.0;
    sphere.from_json(radius);
    EXPECT_EQ(sphere.radius(), 2.0f);
}

TEST(ColliderData, ConcreteCollidersAreCreatedByNameTheBaseIsNot)
{
    for (const char* name : {"BoxCollider", "SphereCollider"}) {
        const rtti::Type* type = rtti::Type::find(name);
        ASSERT_NE(type, nullptr) << name;
        // A non-null creator lets the type system make the collider from its name; the base has
        // none, so it cannot be made that way.
        EXPECT_NE(type->creator(), nullptr) << name;
        EXPECT_TRUE(type->is_derived_from(collision::Collider::TYPE)) << name;
    }
    const rtti::Type* base = rtti::Type::find("Collider");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->creator(), nullptr);
    EXPECT_TRUE(base->is_derived_from(core::Component::TYPE));
}

TEST(CollisionGroupData, AnIntegerWithinTheTable)
{
    using Traits = property::PropertyTraits<collision::CollisionGroupHandle>;
    collision::CollisionGroupHandle group(7);
    Traits::from_json(Json::Value(), group);
    EXPECT_EQ(group.id, 7u) << "null leaves the value alone";
    Traits::from_json(Json::Value(31), group);
    EXPECT_EQ(group.id, 31u);
    Json::Value written;
    Traits::to_json(written, group);
    EXPECT_EQ(written, 31);

    // An id of 32, a negative number, a string and an array are all rejected with
    // Json::LogicError, and a rejected read leaves the handle as it was.
    for (const Json::Value& bad : {Json::Value(32), Json::Value(-1), Json::Value("two"), Json::Value(Json::arrayValue)})
        EXPECT_THROW(Traits::from_json(bad, group), Json::LogicError) << bad.toStyledString();
    EXPECT_EQ(group.id, 31u);
}

TEST(CollisionTable, EverythingMeetsUntilToldOtherwise)
{
    using collision::CollisionGroupHandle;
    const CollisionGroupHandle zero, one(1), two(2);
    EXPECT_TRUE(collision::groups::collides(zero, zero));
    EXPECT_TRUE(collision::groups::collides(one, two));

    // One call, with the arguments in either order, clears the pair both ways and leaves each
    // group meeting itself.
    collision::groups::set_collides(two, one, false);
    EXPECT_FALSE(collision::groups::collides(one, two)) << "the table is symmetric";
    EXPECT_FALSE(collision::groups::collides(two, one));
    EXPECT_TRUE(collision::groups::collides(one, one));
    // Group ids stop at 31, so 32 throws out_of_range.
    EXPECT_THROW(collision::groups::set_collides(one, CollisionGroupHandle(32), false), std::out_of_range);

    // The table keeps its changes between calls; reset brings the cleared pair back to colliding.
    collision::groups::reset();
    EXPECT_TRUE(collision::groups::collides(one, two));
}

} // namespace
