#include <corvane/physics/physics_world.h>

#include <corvane/collision/check.h>
#include <corvane/collision/collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/collision/collision_table.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <typeinfo>

namespace phy {

namespace {

// Passes over all contacts per step; a few settle bodies that touch several things.
constexpr int resolve_iterations = 4;
// A contact whose push points at least this much upwards carries the body (friction acts).
constexpr float ground_normal_y = 0.5f;

bool is_ancestor(const core::GameObject& ancestor, const core::GameObject& object)
{
    for (const core::GameObject* it = object.parent(); it; it = it->parent())
        if (it == &ancestor)
            return true;
    return false;
}

// An object's parts (its own colliders and its descendants') never collide with each other.
bool can_meet(const collision::Collider& a, const collision::Collider& b)
{
    const core::GameObject& first = a.owner();
    const core::GameObject& second = b.owner();
    return &first != &second && !is_ancestor(first, second) && !is_ancestor(second, first) &&
           collision::groups::collides(a.collision_group(), b.collision_group());
}

// The body that the world moves, or null; body is the object's first rigid body, if any.
RigidBody* moving_body(const core::GameObject& object, RigidBody* body)
{
    if (object.is_destroying() || !body || !body->is_enabled() || !body->is_initialized() || !body->is_dynamic())
        return nullptr;
    return body;
}

float inverse_mass(const RigidBody& body)
{
    return body.mMass > 0.0f ? 1.0f / body.mMass : 0.0f;
}

void move_by(core::GameObject& object, const glm::vec3& displacement)
{
    if (!object.parent()) {
        object.transform().position += displacement;
        return;
    }
    math::Transform world = object.world_transform();
    world.position += displacement;
    object.set_world_transform(world);
}

// The collider behind a component, or null; compares type records, not C++ type names.
collision::Collider* as_collider(core::Component& component)
{
    return component.type().is_derived_from(collision::Collider::TYPE) ? static_cast<collision::Collider*>(&component)
                                                                       : nullptr;
}

// True when two boxes cannot push each other apart; the same sums as the box check, so a
// pair it rejects is one the full check would find not penetrating.
bool boxes_apart(const collision::Shape& a, const collision::Shape& b)
{
    if (a.kind != collision::Shape::Kind::box || b.kind != collision::Shape::Kind::box)
        return false;
    const glm::vec3 distance = b.centre - a.centre;
    const glm::vec3 overlap = a.half_extents + b.half_extents - glm::abs(distance);
    return overlap.x <= 0.0f || overlap.y <= 0.0f || overlap.z <= 0.0f;
}

collision::Contact mirrored(const collision::Contact& contact)
{
    collision::Contact seen_from_other = contact;
    seen_from_other.normal = -contact.normal;
    return seen_from_other;
}

// Sends E to both sides, first to first; the contact's normal runs from first to second.
template <class E>
void deliver_both(collision::Collider& first, collision::Collider& second, const collision::Contact& contact)
{
    first.owner().event_handler().handle(E(first, second, contact), typeid(E));
    second.owner().event_handler().handle(E(second, first, mirrored(contact)), typeid(E));
}

// Like deliver_both, but stops once a handler has switched either side off.
template <class E>
void deliver_both_while_active(collision::Collider& first, collision::Collider& second,
                               const collision::Contact& contact)
{
    if (!(first.is_active() && second.is_active()))
        return;
    first.owner().event_handler().handle(E(first, second, contact), typeid(E));
    if (!(first.is_active() && second.is_active()))
        return;
    second.owner().event_handler().handle(E(second, first, mirrored(contact)), typeid(E));
}

} // namespace

PhysicsWorld::PhysicsWorld(space::Space& space) : mSpace(&space) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::gather_bodies_and_solids()
{
    mBodies.clear();
    mSolids.clear();
    // Solids in object creation order, then component order; a body's own follow each other.
    // One pass over the components finds both the colliders and the body that moves them.
    for (const auto& object : mSpace->objects()) {
        const std::size_t first_solid = mSolids.size();
        RigidBody* first_body = nullptr;
        for (const auto& component : object->components()) {
            const rtti::Type& type = component->type();
            if (type.is_derived_from(collision::Collider::TYPE)) {
                auto* collider = static_cast<collision::Collider*>(component.get());
                if (collider->is_active() && !collider->is_ghost())
                    mSolids.push_back({collider, object.get(), -1, {}});
            } else if (!first_body && type.is_derived_from(RigidBody::TYPE)) {
                first_body = static_cast<RigidBody*>(component.get());
            }
        }
        if (RigidBody* body = moving_body(*object, first_body)) {
            for (std::size_t i = first_solid; i < mSolids.size(); ++i)
                mSolids[i].body = static_cast<std::ptrdiff_t>(mBodies.size());
            mBodies.push_back({body, object.get(), first_solid, mSolids.size(), false});
        }
    }
}

void PhysicsWorld::refresh_shapes(std::size_t body_index)
{
    const MovingBody& moved = mBodies[body_index];
    if (moved.object->children().empty()) {
        for (std::size_t i = moved.first_solid; i < moved.end_solid; ++i)
            mSolids[i].shape = mSolids[i].collider->world_shape();
        return;
    }
    for (Solid& solid : mSolids)
        if (solid.owner == moved.object || is_ancestor(*moved.object, *solid.owner))
            solid.shape = solid.collider->world_shape();
}

void PhysicsWorld::step(float dt)
{
    gather_bodies_and_solids();

    for (MovingBody& moving : mBodies) {
        moving.body->mVelocity += mGravity * moving.body->mGravityScale * dt;
        move_by(*moving.object, moving.body->mVelocity * dt);
    }
    for (Solid& solid : mSolids)
        solid.shape = solid.collider->world_shape();

    for (int iteration = 0; iteration < resolve_iterations; ++iteration)
        for (std::size_t body_index = 0; body_index < mBodies.size(); ++body_index) {
            MovingBody& moving = mBodies[body_index];
            for (std::size_t own_index = moving.first_solid; own_index < moving.end_solid; ++own_index)
                for (const Solid& other : mSolids) {
                    const Solid& own = mSolids[own_index];
                    if (boxes_apart(own.shape, other.shape) || !can_meet(*own.collider, *other.collider))
                        continue;
                    const auto contact = collision::check::overlap(own.shape, other.shape);
                    if (!contact || contact->penetration <= 0.0f)
                        continue;
                    // The way out of the other shape.
                    const glm::vec3 out = -contact->normal;
                    glm::vec3& velocity = moving.body->mVelocity;
                    if (other.body < 0) {
                        move_by(*moving.object, out * contact->penetration);
                        refresh_shapes(body_index);
                        const float into = glm::dot(velocity, out);
                        if (into < 0.0f)
                            velocity -= out * into;
                        if (out.y >= ground_normal_y)
                            moving.grounded = true;
                        continue;
                    }
                    // Two moving bodies share the push and meet inelastically, by mass.
                    const auto other_index = static_cast<std::size_t>(other.body);
                    RigidBody* other_body = mBodies[other_index].body;
                    float own_share = inverse_mass(*moving.body);
                    float other_share = inverse_mass(*other_body);
                    if (own_share + other_share <= 0.0f)
                        own_share = other_share = 1.0f;
                    const float total = own_share + other_share;
                    move_by(*moving.object, out * (contact->penetration * own_share / total));
                    move_by(*other.owner, -out * (contact->penetration * other_share / total));
                    refresh_shapes(body_index);
                    refresh_shapes(other_index);
                    const float approach = glm::dot(velocity - other_body->mVelocity, out);
                    if (approach < 0.0f) {
                        const float impulse = -approach / total;
                        velocity += out * (impulse * own_share);
                        other_body->mVelocity -= out * (impulse * other_share);
                    }
                    if (out.y >= ground_normal_y)
                        moving.grounded = true;
                    else if (-out.y >= ground_normal_y)
                        mBodies[other_index].grounded = true;
                }
        }

    const float slowdown = glm::length(mGravity) * dt;
    for (MovingBody& moving : mBodies) {
        if (!moving.grounded)
            continue;
        glm::vec3& velocity = moving.body->mVelocity;
        const glm::vec3 sliding(velocity.x, 0.0f, velocity.z);
        const float speed = glm::length(sliding);
        const float drop = std::max(moving.body->mFriction, 0.0f) * slowdown;
        const glm::vec3 kept = speed > drop ? sliding * ((speed - drop) / speed) : glm::vec3(0.0f);
        velocity.x = kept.x;
        velocity.z = kept.z;
    }
}

void PhysicsWorld::dispatch_collision_events()
{
    mParticipants.clear();
    for (const auto& object : mSpace->objects())
        for (const auto& component : object->components()) {
            collision::Collider* collider = as_collider(*component);
            if (collider && collider->is_active()) {
                const collision::Shape shape = collider->world_shape();
                mParticipants.push_back({collider, shape,
                                         collision::AABB::from_corners(shape.centre - shape.half_extents,
                                                                       shape.centre + shape.half_extents)});
            }
        }
    const auto& colliders = mParticipants;

    // Sweep along x over the boxes around the shapes; pairs keep the colliders' order.
    mSweep.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i)
        mSweep.push_back({i, colliders[i].bounds.min.x, colliders[i].bounds.max.x});
    std::sort(mSweep.begin(), mSweep.end(), [](const SweepEntry& a, const SweepEntry& b) { return a.min_x < b.min_x; });

    mFound.clear();
    for (std::size_t i = 0; i < mSweep.size(); ++i)
        for (std::size_t j = i + 1; j < mSweep.size(); ++j) {
            if (mSweep[j].min_x > mSweep[i].max_x + collision::check::contact_tolerance)
                break;
            std::size_t first = mSweep[i].index;
            std::size_t second = mSweep[j].index;
            if (first > second)
                std::swap(first, second);
            if (!can_meet(*colliders[first].collider, *colliders[second].collider))
                continue;
            if (auto contact = collision::check::overlap(colliders[first].shape, colliders[second].shape))
                mFound.push_back({first, second, *contact});
        }
    std::sort(mFound.begin(), mFound.end(), [](const FoundPair& a, const FoundPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });

    const auto key_of = [](const collision::Collider& a, const collision::Collider& b) {
        return PairKey(std::min(a.id(), b.id()), std::max(a.id(), b.id()));
    };

    // Contacts that parted since the last dispatch, in key order.
    mFoundKeys.clear();
    for (const FoundPair& pair : mFound)
        mFoundKeys.push_back(key_of(*colliders[pair.first].collider, *colliders[pair.second].collider));
    std::sort(mFoundKeys.begin(), mFoundKeys.end());
    mStill.clear();
    mEnding.clear();
    for (KeyedContact& entry : mContacts) {
        if (std::binary_search(mFoundKeys.begin(), mFoundKeys.end(), entry.key))
            mStill.push_back(entry);
        else
            mEnding.push_back(entry.record);
    }
    mContacts.swap(mStill);
    for (const ContactRecord& record : mEnding)
        if (record.first_object && record.second_object)
            deliver_both<collision::CollisionEnded>(*record.first, *record.second, record.contact);

    for (const FoundPair& pair : mFound) {
        collision::Collider& first = *colliders[pair.first].collider;
        collision::Collider& second = *colliders[pair.second].collider;
        const PairKey key = key_of(first, second);
        const ContactRecord record{first.owner().self(), second.owner().self(), &first, &second, pair.contact};
        const auto at = std::lower_bound(mContacts.begin(), mContacts.end(), key,
                                         [](const KeyedContact& entry, const PairKey& k) { return entry.key < k; });
        const bool started = at == mContacts.end() || at->key != key;
        if (started)
            mContacts.insert(at, KeyedContact{key, record});
        else
            at->record = record;
        // Both sides hear of the start, so that each Ended has its Started; a handler that
        // switches a side off cuts the rest short, and the contact ends below.
        if (started)
            deliver_both<collision::CollisionStarted>(first, second, pair.contact);
        deliver_both_while_active<collision::CollisionPersisted>(first, second, pair.contact);
    }

    // Sides switched off or destroyed during this frame end their contacts now, while both
    // objects still exist. Handlers of these may switch off more, hence the loop.
    for (bool ended = true; ended;) {
        ended = false;
        mEnding.clear();
        std::size_t kept = 0;
        for (KeyedContact& entry : mContacts) {
            const ContactRecord& record = entry.record;
            const bool alive = record.first_object && record.second_object;
            if (alive && record.first->is_active() && record.second->is_active()) {
                mContacts[kept++] = entry;
                continue;
            }
            if (alive)
                mEnding.push_back(record);
        }
        mContacts.resize(kept);
        for (const ContactRecord& record : mEnding) {
            ended = true;
            if (record.first_object && record.second_object)
                deliver_both<collision::CollisionEnded>(*record.first, *record.second, record.contact);
        }
    }
}

void PhysicsWorld::clear()
{
    mContacts.clear();
}

} // namespace phy
