#include <corvane/physics/physics_world.h>

#include <corvane/collision/check.h>
#include <corvane/collision/collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/collision/collision_table.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include "../collision/magnitude.h"
#include "../core/object_registry.h"
#include "broad_phase.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace phy {

using core::detail::Change;
using core::detail::changes;

namespace {

// A body moves at most this fast along each axis, in units per second: far beyond any play, it
// keeps a body that something pushes without end (a wind of any force) at places that are numbers.
constexpr float max_speed = 1.0e6f;

// What the step saw of a collider that is not one of its solids.
constexpr std::ptrdiff_t inactive_member = -1;
constexpr std::ptrdiff_t ghost_member = -2;
constexpr std::ptrdiff_t unseen_member = -3;

// How many bodies or solids ahead a walk over them asks for the memory of their objects and
// colliders, which lie apart from each other.
constexpr std::size_t member_lookahead = 8;

// Up to this many colliders in a collision pass, testing every pair costs less than a broad phase.
constexpr std::size_t direct_limit = 64;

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

const core::GameObject* root_of(const core::GameObject& object)
{
    const core::GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    return root;
}

// An object's parts (its own colliders and its descendants') never collide with each other.
// Objects of different families never are each other's ancestors.
template <class P>
bool can_meet(const P& a, const P& b)
{
    if (a.root == b.root &&
        (a.owner == b.owner || is_ancestor(*a.owner, *b.owner) || is_ancestor(*b.owner, *a.owner)))
        return false;
    return collision::groups::collides(a.group, b.group);
}

// Whether the collider's object may hear of its contacts; read while the collider is at hand.
bool listens(const collision::Collider& collider)
{
    return collider.owner().event_handler().has_subscriptions();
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

// True when two boxes cannot push each other apart; the same sums as the box check, so a
// pair it rejects is one the full check would find not penetrating.
template <class S>
bool boxes_apart(const S& a, const S& b)
{
    if (a.kind != collision::Shape::Kind::box || b.kind != collision::Shape::Kind::box)
        return false;
    const glm::vec3 distance = b.centre - a.centre;
    const glm::vec3 overlap = a.half_extents + b.half_extents - collision::detail::magnitudes_to_compare(distance);
    return (overlap.x <= 0.0f) | (overlap.y <= 0.0f) | (overlap.z <= 0.0f);
}

// Bounds grown by a margin, plus a little more far from the origin, where rounding is coarser.
inline collision::AABB grown(const collision::AABB& box, float margin)
{
    // The sign of a zero or a NaN is lost here; margin plus it comes out the same.
    const glm::vec3 far =
        glm::max(collision::detail::magnitudes_to_compare(box.min), collision::detail::magnitudes_to_compare(box.max));
    const float magnitude = std::max(std::max(far.x, far.y), far.z);
    const float reach = margin + 1e-5f * magnitude;
    collision::AABB result;
    result.min = box.min - reach;
    result.max = box.max + reach;
    return result;
}

inline collision::AABB bounds_of(const collision::Shape& shape)
{
    return collision::AABB::from_corners(shape.centre - shape.half_extents, shape.centre + shape.half_extents);
}

bool contains(const collision::AABB& outer, const collision::AABB& inner)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(outer.min[axis] <= inner.min[axis] && inner.max[axis] <= outer.max[axis]))
            return false;
    return true;
}

// Shapes whose bounds are further apart than this never touch: the overlap tests allow
// contact_tolerance, the rest is room for rounding.
constexpr float near_margin = collision::check::contact_tolerance + 0.01f;
// A solid is filed in the broad phase with this much room around it, so that most pushes
// leave it inside its filing.
constexpr float filing_margin = 0.1f;

collision::Contact mirrored(const collision::Contact& contact)
{
    collision::Contact seen_from_other = contact;
    seen_from_other.normal = -contact.normal;
    return seen_from_other;
}

// Which sides of a contact listened to nothing when they were met, and the count of objects
// that had begun or stopped listening then: while that count holds, a quiet side is not asked.
struct Quiet {
    bool first = false;
    bool second = false;
    std::uint64_t listening_seen = 0;

    bool holds() const { return changes(Change::listening) == listening_seen; }
};

// Raises E on the first side's object, `receiver`; most objects listen to nothing. The object
// is found through its handle, not through the collider: in a large scene the registry is at
// hand more often than the colliders, which lie all over memory.
template <class E>
void deliver(const core::ObjectPtr& receiver, collision::Collider& first, collision::Collider& second,
             const collision::Contact& contact, bool quiet)
{
    if (quiet)
        return;
    core::GameObject* object = receiver.get();
    if (!object)
        return;
    event::EventHandler& handler = object->event_handler();
    if (handler.has_subscriptions())
        handler.handle(E(first, second, contact));
}

// Sends E to both sides of a contact's record, first to first; the contact's normal runs from
// first to second.
template <class E, class Record>
void deliver_both(const Record& record, const Quiet& quiet = {})
{
    deliver<E>(record.first_object, *record.first, *record.second, record.contact, quiet.first && quiet.holds());
    deliver<E>(record.second_object, *record.second, *record.first, mirrored(record.contact),
               quiet.second && quiet.holds());
}

// Like deliver_both, but stops once a handler has switched either side off; both_active(first,
// second) tells.
template <class E, class Record, class Active>
void deliver_both_while_active(const Record& record, const Quiet& quiet, const Active& both_active)
{
    if (!both_active(*record.first, *record.second))
        return;
    deliver<E>(record.first_object, *record.first, *record.second, record.contact, quiet.first && quiet.holds());
    if (!both_active(*record.first, *record.second))
        return;
    deliver<E>(record.second_object, *record.second, *record.first, mirrored(record.contact),
               quiet.second && quiet.holds());
}

} // namespace

PhysicsWorld::PhysicsWorld(space::Space& space)
    : mSpace(&space), mBroadPhase(std::make_unique<detail::BroadPhase>())
{
}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::collect_members()
{
    if (mMembersVersion == changes(Change::structure))
        return false;
    mMembers.clear();
    mMovers.clear();
    // Colliders in object creation order, then component order. One pass over the components
    // finds both the colliders and the body that moves them.
    for (const auto& object : mSpace->objects()) {
        const std::size_t first_member = mMembers.size();
        RigidBody* first_body = nullptr;
        for (const auto& component : object->components()) {
            const rtti::Type& type = component->type();
            if (type.is_derived_from(collision::Collider::TYPE))
                mMembers.push_back(static_cast<collision::Collider*>(component.get()));
            else if (!first_body && type.is_derived_from(RigidBody::TYPE))
                first_body = static_cast<RigidBody*>(component.get());
        }
        if (first_body)
            mMovers.push_back({first_body, object.get(), first_member, mMembers.size()});
    }
    mMemberParties.clear();
    for (collision::Collider* collider : mMembers)
        mMemberParties.push_back(party_of(*collider));
    mMembersVersion = changes(Change::structure);
    mListeningSeen = UINT64_MAX;
    reserve_scratch();
    return true;
}

void PhysicsWorld::reserve_scratch()
{
    // Colliders crowd together now and then; this many meetings each is far more than a pile
    // of players and materials makes.
    constexpr std::size_t meetings_per_member = 4;
    const std::size_t members = mMembers.size();
    const std::size_t meetings = members * meetings_per_member;
    mMemberParties.reserve(members);
    mMemberListens.reserve(members);
    mSolidOfMember.reserve(members);
    mBodies.reserve(mMovers.size());
    mSolids.reserve(members);
    mNear.reserve(members);
    mParticipants.reserve(members);
    mLoose.reserve(members);
    mFiled.reserve(members);
    mLeftX.reserve(members + 3);
    mRightReach.reserve(members + 3);
    mOriented.reserve(members);
    mCandidates.reserve(2 * members);
    mReached.reserve(members);
    mKept.reserve(members);
    mShapeChanged.reserve(members);
    mQuietWalk.reserve(members);
    mPairEnds.reserve(members + 1);
    mFamilies.reserve(meetings);
    mKeptPool.reserve(meetings);
    mNearPairs.reserve(meetings);
    mOrderedPairs.reserve(meetings);
    mFound.reserve(meetings);
    mFoundKeys.reserve(meetings);
    mContacts.reserve(meetings);
    mFoundByKey.reserve(meetings);
    mEnding.reserve(meetings);
    mBroadPhase->reserve(members);
}

PhysicsWorld::Party PhysicsWorld::member_party(std::size_t member) const
{
    Party party = mMemberParties[member];
    party.group = party.collider->collision_group();
    party.listens = mMemberListens[member] != 0;
    return party;
}

PhysicsWorld::Party PhysicsWorld::party_of(collision::Collider& collider)
{
    core::GameObject& owner = collider.owner();
    return {&collider, &owner, root_of(owner), collider.collision_group(), false, false, collider.id(), owner.self()};
}

void PhysicsWorld::refresh_listening()
{
    if (mListeningSeen == changes(Change::listening))
        return;
    mMemberListens.clear();
    for (const collision::Collider* collider : mMembers)
        mMemberListens.push_back(listens(*collider));
    mListeningSeen = changes(Change::listening);
}

void PhysicsWorld::gather_bodies_and_solids()
{
    collect_members();
    refresh_listening();
    mBodies.clear();
    mSolids.clear();
    mNear.clear();
    mLoose.clear();
    mSolidOfMember.assign(mMembers.size(), inactive_member);
    // Solids in member order; a body's own follow each other.
    const auto add_solids = [this](std::size_t& member, std::size_t end, std::ptrdiff_t body) {
        for (; member < end; ++member) {
            collision::Collider* collider = mMembers[member];
            if (!collider->is_active())
                continue;
            // The step moves only bodies and what hangs from them: the shape of a top-level
            // object without a moving body is read now, while its collider is at hand.
            const bool settled = body < 0 && !collider->owner().parent();
            if (collider->is_ghost()) {
                mSolidOfMember[member] = ghost_member;
                // For the collision pass that follows; the step itself passes ghosts by.
                if (settled)
                    read_loose(member);
                continue;
            }
            mSolidOfMember[member] = static_cast<std::ptrdiff_t>(mSolids.size());
            // The shape is read below, or in the step.
            Solid& solid = mSolids.emplace_back(member_party(member), member, body);
            Near& near = mNear.emplace_back();
            near.group = solid.party.group;
            near.root = solid.party.root;
            solid.party.settled = settled;
            if (settled)
                read_shape(mSolids.size() - 1);
        }
    };
    std::size_t member = 0;
    for (const Mover& mover : mMovers) {
        add_solids(member, mover.first_member, -1);
        RigidBody* body = moving_body(*mover.object, mover.body);
        const std::size_t first_solid = mSolids.size();
        add_solids(member, mover.end_member, body ? static_cast<std::ptrdiff_t>(mBodies.size()) : -1);
        if (body)
            mBodies.push_back({body, mover.object, first_solid, mSolids.size(), false});
    }
    add_solids(member, mMembers.size(), -1);
}

PhysicsWorld::Solid& PhysicsWorld::read_loose(std::size_t member)
{
    Solid& loose = mLoose.emplace_back(member_party(member), member, -1);
    std::construct_at(&loose.shape, mMembers[member]->world_shape());
    return loose;
}

void PhysicsWorld::read_shape(std::size_t solid_index)
{
    collision::Shape& shape = mSolids[solid_index].shape;
    // Made where it is kept (a shape is trivially destroyed): one copied out of a returned value
    // is read back slowly.
    std::construct_at(&shape, mSolids[solid_index].party.collider->world_shape());
    Near& near = mNear[solid_index];
    near.centre = shape.centre;
    near.half_extents = shape.half_extents;
    near.kind = shape.kind;
}

void PhysicsWorld::refresh_shape(std::size_t solid_index)
{
    Solid& solid = mSolids[solid_index];
    read_shape(solid_index);
    mShapeChanged[solid_index] = ++mShapeTick;
    const collision::AABB bounds = bounds_of(solid.shape);
    if (!contains(mBroadPhase->box(solid_index), bounds)) {
        const collision::AABB filing = grown(bounds, filing_margin);
        mBroadPhase->move(solid_index, filing);
        mRefiled = true;
        // The candidates kept for this solid and for the solids that may now reach it are
        // looked up anew.
        mKept[solid_index].known = false;
        mReached.clear();
        mBroadPhase->query(grown(filing, 2.0f * near_margin), mReached);
        for (const std::uint32_t reached : mReached)
            mKept[reached].known = false;
    }
}

void PhysicsWorld::refresh_shapes(std::size_t body_index)
{
    MovingBody& moved = mBodies[body_index];
    if (moved.object->children().empty()) {
        for (std::size_t i = moved.first_solid; i < moved.end_solid; ++i)
            refresh_shape(i);
        return;
    }
    // The solids of the object and its descendants, found once per step.
    if (!moved.family_known) {
        moved.first_family = mFamilies.size();
        for (std::size_t i = 0; i < mSolids.size(); ++i)
            if (mSolids[i].party.owner == moved.object || is_ancestor(*moved.object, *mSolids[i].party.owner))
                mFamilies.push_back(i);
        moved.end_family = mFamilies.size();
        moved.family_known = true;
    }
    for (std::size_t i = moved.first_family; i < moved.end_family; ++i)
        refresh_shape(mFamilies[i]);
}

void PhysicsWorld::find_candidates(std::size_t solid_index, std::size_t from)
{
    mCandidates.clear();
    // A whole walk's candidates are kept for the next passes, until a solid is filed anew
    // within reach.
    KeptCandidates& kept = mKept[solid_index];
    if (from == 0 && kept.known) {
        const auto first = mKeptPool.begin() + static_cast<std::ptrdiff_t>(kept.first);
        mCandidates.assign(first, first + static_cast<std::ptrdiff_t>(kept.count));
        return;
    }
    mBroadPhase->query(grown(mBroadPhase->box(solid_index), near_margin), mCandidates);
    // Two oriented boxes can be reported touching beyond what their bounds tell.
    if (!mOriented.empty() && mSolids[solid_index].shape.kind == collision::Shape::Kind::oriented_box)
        mCandidates.insert(mCandidates.end(), mOriented.begin(), mOriented.end());
    // A solid never meets itself, nor those before `from`. Kept or not without a branch: which
    // ones cannot be foretold.
    std::size_t kept_count = 0;
    for (const std::uint32_t index : mCandidates) {
        mCandidates[kept_count] = index;
        kept_count += (index >= from) & (index != solid_index);
    }
    mCandidates.resize(kept_count);
    std::sort(mCandidates.begin(), mCandidates.end());
    mCandidates.erase(std::unique(mCandidates.begin(), mCandidates.end()), mCandidates.end());
    if (from == 0) {
        kept = {static_cast<std::uint32_t>(mKeptPool.size()), static_cast<std::uint32_t>(mCandidates.size()), true};
        mKeptPool.insert(mKeptPool.end(), mCandidates.begin(), mCandidates.end());
    }
}

bool PhysicsWorld::walk_would_repeat(std::size_t solid_index) const
{
    const QuietWalk& last = mQuietWalk[solid_index];
    if (!last.quiet || mShapeChanged[solid_index] > last.tick)
        return false;
    for (const std::uint32_t other : mCandidates)
        if (mShapeChanged[other] > last.tick)
            return false;
    return true;
}

void PhysicsWorld::step(float dt)
{
    gather_bodies_and_solids();

    for (std::size_t i = 0; i < mBodies.size(); ++i) {
        if (i + member_lookahead < mBodies.size()) {
            __builtin_prefetch(mBodies[i + member_lookahead].body);
            __builtin_prefetch(mBodies[i + member_lookahead].object);
        }
        MovingBody& moving = mBodies[i];
        moving.body->mVelocity = glm::clamp(moving.body->mVelocity + mGravity * moving.body->mGravityScale * dt,
                                            -max_speed, max_speed);
        move_by(*moving.object, moving.body->mVelocity * dt);
    }
    mFiled.clear();
    mOriented.clear();
    for (std::size_t i = 0; i < mSolids.size(); ++i) {
        if (i + member_lookahead < mSolids.size() && !mSolids[i + member_lookahead].party.settled) {
            __builtin_prefetch(mSolids[i + member_lookahead].party.collider);
            __builtin_prefetch(mSolids[i + member_lookahead].party.owner);
        }
        const Solid& solid = mSolids[i];
        if (!solid.party.settled)
            read_shape(i);
        mFiled.push_back(grown(bounds_of(solid.shape), filing_margin));
        if (solid.shape.kind == collision::Shape::Kind::oriented_box)
            mOriented.push_back(i);
    }
    mBroadPhase->build(mFiled);
    mFamilies.clear();
    mKept.assign(mSolids.size(), KeptCandidates{});
    mShapeChanged.assign(mSolids.size(), 0);
    mQuietWalk.assign(mSolids.size(), QuietWalk{});
    mShapeTick = 0;
    mKeptPool.clear();

    // Each solid of each body meets the solids near it in the order of the solids, as a walk
    // over all of them would: a push moves shapes that later tests see, and when it moves one
    // out of its filing, the rest of the walk is looked up anew.
    for (int iteration = 0; iteration < resolve_iterations; ++iteration)
        for (std::size_t body_index = 0; body_index < mBodies.size(); ++body_index) {
            MovingBody& moving = mBodies[body_index];
            for (std::size_t own_index = moving.first_solid; own_index < moving.end_solid; ++own_index) {
                find_candidates(own_index, 0);
                if (walk_would_repeat(own_index))
                    continue;
                const std::uint32_t walk_start = mShapeTick;
                std::size_t next = 0;
                std::size_t after = 0; // solids from this index on are still to be met
                while (next < mCandidates.size() || mRefiled) {
                    if (mRefiled) {
                        mRefiled = false;
                        find_candidates(own_index, after);
                        next = 0;
                        continue;
                    }
                    const std::size_t other_index = mCandidates[next++];
                    after = other_index + 1;
                    const Near& own_near = mNear[own_index];
                    const Near& other_near = mNear[other_index];
                    if (boxes_apart(own_near, other_near))
                        continue;
                    const Solid& own = mSolids[own_index];
                    const Solid& other = mSolids[other_index];
                    // As can_meet, reading the parties only for parts of one family.
                    if (own_near.root != other_near.root ? !collision::groups::collides(own_near.group, other_near.group)
                                                         : !can_meet(own.party, other.party))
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
                    const auto other_body_index = static_cast<std::size_t>(other.body);
                    RigidBody* other_body = mBodies[other_body_index].body;
                    float own_share = inverse_mass(*moving.body);
                    float other_share = inverse_mass(*other_body);
                    if (own_share + other_share <= 0.0f)
                        own_share = other_share = 1.0f;
                    const float total = own_share + other_share;
                    move_by(*moving.object, out * (contact->penetration * own_share / total));
                    move_by(*other.party.owner, -out * (contact->penetration * other_share / total));
                    refresh_shapes(body_index);
                    refresh_shapes(other_body_index);
                    const float approach = glm::dot(velocity - other_body->mVelocity, out);
                    if (approach < 0.0f) {
                        const float impulse = -approach / total;
                        velocity += out * (impulse * own_share);
                        other_body->mVelocity -= out * (impulse * other_share);
                    }
                    if (out.y >= ground_normal_y)
                        moving.grounded = true;
                    else if (-out.y >= ground_normal_y)
                        mBodies[other_body_index].grounded = true;
                }
                mQuietWalk[own_index] = {walk_start, mShapeTick == walk_start};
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

void PhysicsWorld::order_pairs(std::size_t count)
{
    // A counting sort by first, then each first's few pairs sorted by second.
    mPairEnds.assign(count + 1, 0);
    for (const auto& pair : mNearPairs)
        ++mPairEnds[pair.first + 1];
    for (std::size_t i = 1; i <= count; ++i)
        mPairEnds[i] += mPairEnds[i - 1];
    mOrderedPairs.resize(mNearPairs.size());
    for (const auto& pair : mNearPairs)
        mOrderedPairs[mPairEnds[pair.first]++] = pair;
    // Each first's pairs now end where the next one's begin.
    std::size_t begin = 0;
    for (std::size_t first = 0; first < count; ++first) {
        const std::size_t end = mPairEnds[first];
        if (end - begin > 16) {
            const auto first_pair = mOrderedPairs.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto end_pair = mOrderedPairs.begin() + static_cast<std::ptrdiff_t>(end);
            // A box met by every other (a floor) brings its many pairs in order already.
            if (!std::is_sorted(first_pair, end_pair))
                std::sort(first_pair, end_pair);
        } else {
            for (std::size_t i = begin + 1; i < end; ++i) {
                const auto pair = mOrderedPairs[i];
                std::size_t j = i;
                for (; j > begin && mOrderedPairs[j - 1].second > pair.second; --j)
                    mOrderedPairs[j] = mOrderedPairs[j - 1];
                mOrderedPairs[j] = pair;
            }
        }
        begin = end;
    }
    mNearPairs.swap(mOrderedPairs);
}

void PhysicsWorld::step_and_dispatch(float dt)
{
    step(dt);
    dispatch(true);
    // Objects made by collision handlers join now, in the frame that made them, rather than
    // growing the lists in a later frame.
    collect_members();
}

void PhysicsWorld::dispatch_collision_events()
{
    dispatch(false);
    collect_members();
}

void PhysicsWorld::find_near_pairs()
{
    // The broad phase reports pairs whose bounds come within the tolerance, in no order. Two
    // oriented boxes can be reported touching beyond what their bounds tell, so those pairs are
    // all tested.
    mFiled.clear();
    mOriented.clear();
    for (std::size_t i = 0; i < mParticipants.size(); ++i) {
        mFiled.push_back(grown(mParticipants[i].bounds, near_margin));
        if (mParticipants[i].oriented)
            mOriented.push_back(i);
    }
    mBroadPhase->build(mFiled);
    mBroadPhase->pairs(mNearPairs);
    if (!mOriented.empty()) {
        std::erase_if(mNearPairs, [&](const auto& pair) {
            return mParticipants[pair.first].oriented && mParticipants[pair.second].oriented;
        });
        for (std::size_t i = 0; i < mOriented.size(); ++i)
            for (std::size_t j = i + 1; j < mOriented.size(); ++j)
                mNearPairs.emplace_back(static_cast<std::uint32_t>(mOriented[i]), static_cast<std::uint32_t>(mOriented[j]));
    }
    order_pairs(mParticipants.size());
}

void PhysicsWorld::find_every_near_pair()
{
    constexpr float tolerance = collision::check::contact_tolerance;
    // The sides along x side by side, so that the test of every pair runs over two short lists.
    mLeftX.clear();
    mRightReach.clear();
    for (const Participant& participant : mParticipants) {
        mLeftX.push_back(participant.bounds.min.x);
        mRightReach.push_back(participant.bounds.max.x + tolerance);
    }
    const std::size_t count = mParticipants.size();
#if defined(__SSE2__)
    // Four seconds at a time. The lists run on three past the last, and those lanes never count.
    for (int past = 0; past < 3; ++past) {
        mLeftX.push_back(0.0f);
        mRightReach.push_back(0.0f);
    }
    for (std::size_t first = 0; first < count; ++first) {
        const __m128 left = _mm_set1_ps(mLeftX[first]);
        const __m128 right = _mm_set1_ps(mRightReach[first]);
        for (std::size_t second = first + 1; second < count; second += 4) {
            const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(&mLeftX[second]), right),
                                           _mm_cmpgt_ps(left, _mm_loadu_ps(&mRightReach[second])));
            const auto lanes = static_cast<unsigned>(std::min<std::size_t>(4, count - second));
            for (unsigned near = ~static_cast<unsigned>(_mm_movemask_ps(apart)) & ((1u << lanes) - 1); near;
                 near &= near - 1)
                mNearPairs.emplace_back(static_cast<std::uint32_t>(first),
                                        static_cast<std::uint32_t>(second) + std::countr_zero(near));
        }
    }
#else
    for (std::size_t first = 0; first < count; ++first)
        for (std::size_t second = first + 1; second < count; ++second)
            if (!(mLeftX[second] > mRightReach[first] || mLeftX[first] > mRightReach[second]))
                mNearPairs.emplace_back(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second));
#endif
}

void PhysicsWorld::dispatch(bool shapes_from_step)
{
    if (collect_members())
        shapes_from_step = false;
    refresh_listening();
    // What the step found of who listens still holds: no code ran since.
    const std::uint64_t listening_seen = changes(Change::listening);
    mParticipants.clear();
    // The ghosts the step read come first in mLoose, in member order; the other loose
    // colliders are read now.
    if (!shapes_from_step)
        mLoose.clear();
    const std::size_t ghosts_read = mLoose.size();
    std::size_t next_ghost = 0;
    for (std::size_t member = 0; member < mMembers.size(); ++member) {
        collision::Collider* collider = mMembers[member];
        // The step has just looked at every collider, and no code ran since.
        const std::ptrdiff_t seen = shapes_from_step ? mSolidOfMember[member] : unseen_member;
        if (seen >= 0) {
            const auto solid = static_cast<std::size_t>(seen);
            const collision::Shape& shape = mSolids[solid].shape;
            mParticipants.push_back({bounds_of(shape), static_cast<std::uint32_t>(solid), false,
                                     shape.kind == collision::Shape::Kind::oriented_box});
            continue;
        }
        if (seen == inactive_member || (seen == unseen_member && !collider->is_active()))
            continue;
        if (seen == ghost_member && next_ghost < ghosts_read && mLoose[next_ghost].member == member) {
            const collision::Shape& shape = mLoose[next_ghost].shape;
            mParticipants.push_back({bounds_of(shape), static_cast<std::uint32_t>(next_ghost), true,
                                     shape.kind == collision::Shape::Kind::oriented_box});
            ++next_ghost;
            continue;
        }
        const Solid& loose = read_loose(member);
        mParticipants.push_back({bounds_of(loose.shape), static_cast<std::uint32_t>(mLoose.size() - 1), true,
                                 loose.shape.kind == collision::Shape::Kind::oriented_box});
    }
    const auto& colliders = mParticipants;

    // Near pairs in the colliders' order, each first before second. A pair is tested when its
    // bounds come within the tolerance along x: among a few colliders every pair is looked at,
    // among many the broad phase finds them.
    constexpr float tolerance = collision::check::contact_tolerance;
    mNearPairs.clear();
    if (colliders.size() <= direct_limit)
        find_every_near_pair();
    else
        find_near_pairs();

    // Tested in order, so the pairs found are in order too.
    mFound.clear();
    bool found_in_key_order = true;
    for (const auto& [first, second] : mNearPairs) {
        const Participant& one = colliders[first];
        const Participant& two = colliders[second];
        if (two.bounds.min.x > one.bounds.max.x + tolerance || one.bounds.min.x > two.bounds.max.x + tolerance)
            continue;
        const Solid& one_seen = of(one);
        const Solid& two_seen = of(two);
        if (!can_meet(one_seen.party, two_seen.party))
            continue;
        // Written in place: a contact copied out of a returned value is read back slowly.
        FoundPair& found = mFound.emplace_back();
        if (!collision::check::overlap(one_seen.shape, two_seen.shape, found.record.contact)) {
            mFound.pop_back();
            continue;
        }
        // All that the rest of the pass needs of the two sides, taken while they are at hand.
        const Party& a = one_seen.party;
        const Party& b = two_seen.party;
        found.key = PairKey(std::min(a.id, b.id), std::max(a.id, b.id));
        found_in_key_order = found_in_key_order && (mFound.size() == 1 || mFound[mFound.size() - 2].key < found.key);
        found.record.first_object = a.self;
        found.record.second_object = b.self;
        found.record.first = a.collider;
        found.record.second = b.collider;
        found.started = false;
        found.first_listens = a.listens;
        found.second_listens = b.listens;
    }

    // This frame's pairs by key, met with last frame's contacts (also by key) in one walk: the
    // contacts that parted since end, in key order, and this frame's pairs become the contacts.
    // Colliders made in the order of their objects find their pairs in key order already: then
    // the list of pairs found becomes the list of contacts as it stands.
    if (!found_in_key_order) {
        mFoundKeys.clear();
        for (std::size_t i = 0; i < mFound.size(); ++i)
            mFoundKeys.emplace_back(mFound[i].key, i);
        std::sort(mFoundKeys.begin(), mFoundKeys.end());
        mFoundByKey.clear();
        for (const auto& [key, index] : mFoundKeys)
            mFoundByKey.push_back(mFound[index]);
    }
    std::vector<FoundPair>& found_by_key = found_in_key_order ? mFound : mFoundByKey;
    mEnding.clear();
    auto last = mContacts.begin();
    for (FoundPair& pair : found_by_key) {
        for (; last != mContacts.end() && last->key < pair.key; ++last)
            mEnding.push_back(last->record);
        pair.started = last == mContacts.end() || last->key != pair.key;
        if (!pair.started)
            ++last;
    }
    for (; last != mContacts.end(); ++last)
        mEnding.push_back(last->record);
    if (!found_in_key_order)
        for (std::size_t i = 0; i < mFoundKeys.size(); ++i)
            mFound[mFoundKeys[i].second].started = mFoundByKey[i].started;
    mContacts.swap(found_by_key);
    // The pairs in the order they were found.
    const std::vector<FoundPair>& found_pairs = found_in_key_order ? mContacts : mFound;
    // Every contact now joins colliders active in this step; only a handler below can switch
    // one off (a disable or a destroy), and the last walk looks only when one did.
    const std::uint64_t disables = changes(Change::disable);
    const std::uint64_t destroys = changes(Change::destroy_request);
    const std::uint64_t structures = changes(Change::structure);
    // Until a handler switches something off, destroys something or changes the objects, every
    // collider met is as active as when it was met, and need not be asked.
    const auto both_active = [&](const collision::Collider& first, const collision::Collider& second) {
        const bool unchanged = disables == changes(Change::disable) && destroys == changes(Change::destroy_request) &&
                               structures == changes(Change::structure);
        return unchanged || (first.is_active() && second.is_active());
    };
    for (const ContactRecord& record : mEnding)
        if (record.first_object && record.second_object)
            deliver_both<collision::CollisionEnded>(record);

    for (const FoundPair& pair : found_pairs) {
        const Quiet quiet{!pair.first_listens, !pair.second_listens, listening_seen};
        // Both sides hear of the start, so that each Ended has its Started; a handler that
        // switches a side off cuts the rest short, and the contact ends below.
        if (pair.started)
            deliver_both<collision::CollisionStarted>(pair.record, quiet);
        deliver_both_while_active<collision::CollisionPersisted>(pair.record, quiet, both_active);
    }

    // Sides switched off or destroyed during this frame end their contacts now, while both
    // objects still exist. Handlers of these may switch off more, hence the loop.
    if (disables == changes(Change::disable) && destroys == changes(Change::destroy_request))
        return;
    for (bool ended = true; ended;) {
        ended = false;
        mEnding.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < mContacts.size(); ++i) {
            const ContactRecord& record = mContacts[i].record;
            const bool alive = record.first_object && record.second_object;
            if (alive && record.first->is_active() && record.second->is_active()) {
                if (kept != i)
                    mContacts[kept] = mContacts[i];
                ++kept;
                continue;
            }
            if (alive)
                mEnding.push_back(record);
        }
        mContacts.resize(kept);
        for (const ContactRecord& record : mEnding) {
            ended = true;
            if (record.first_object && record.second_object)
                deliver_both<collision::CollisionEnded>(record);
        }
    }
}

void PhysicsWorld::clear()
{
    mContacts.clear();
}

} // namespace phy
