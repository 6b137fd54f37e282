#pragma once

#include <corvane/collision/aabb.h>
#include <corvane/collision/collision_group_handle.h>
#include <corvane/collision/contact.h>
#include <corvane/collision/shape.h>
#include <corvane/core/object_ptr.h>
#include <corvane/export.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace space {
class Space;
}
namespace collision {
class Collider;
}
namespace core {
class GameObject;
}

namespace phy {

class RigidBody;
namespace detail {
class BroadPhase;
}

// The physics and collision state of one space.
//
// step moves the dynamic rigid bodies and pushes them out of solid colliders;
// dispatch_collision_events compares this frame's overlaps with last frame's and sends
// collision events to the object of each collider involved (children report on their own
// object), first side first: CollisionStarted in the first frame of an overlap, then
// CollisionPersisted in every frame of it, the first included (so "every frame while
// touching" needs only Persisted). Overlaps are measured from the current world transforms,
// so objects moved by code are seen as well.
//
// A contact ends (CollisionEnded to both sides) when the colliders part, or when one side
// stops taking part while both objects still exist: its collider was disabled, or its object
// was marked for destruction (so a destroyed object's contacts end in the frame of its
// destroy call, while handlers can still reach it). A contact whose object is already gone
// (cleared with its space) ends silently.
class CORVANE_API PhysicsWorld {
public:
    explicit PhysicsWorld(space::Space& space);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared.
    const glm::vec3& gravity() const { return mGravity; }
    void set_gravity(const glm::vec3& gravity) { mGravity = gravity; }

    void step(float dt);
    void dispatch_collision_events();
    // Both, as a frame runs them: nothing moves in between, so the dispatch takes the solid
    // colliders' shapes from the step instead of reading them again.
    void step_and_dispatch(float dt);

    // Forgets every contact without raising events (the space was emptied).
    void clear();

private:
    // A contact between two colliders, kept from one dispatch to the next.
    struct ContactRecord {
        core::ObjectPtr first_object;
        core::ObjectPtr second_object;
        collision::Collider* first = nullptr;
        collision::Collider* second = nullptr;
        collision::Contact contact; // normal from first towards second
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    // A moving body of this step and its solid colliders, solids[first_solid, end_solid).
    struct MovingBody {
        RigidBody* body;
        core::GameObject* object;
        std::size_t first_solid;
        std::size_t end_solid;
        bool grounded;
        // Its object's and descendants' solids, mFamilies[first_family, end_family), once known.
        bool family_known = false;
        std::size_t first_family = 0;
        std::size_t end_family = 0;
    };
    // A collider as it takes part in a step or a dispatch, with what tells whom it meets.
    struct Party {
        collision::Collider* collider;
        core::GameObject* owner;
        const core::GameObject* root; // the owner's topmost ancestor, or the owner
        collision::CollisionGroupHandle group;
        // Read anew for each step or dispatch, as the group is: whether its object had
        // subscriptions when met, and whether nothing the step moves can move it.
        bool listens = false;
        bool settled = false;
        // What its contacts keep of it, read while it is at hand.
        std::uint64_t id;
        core::ObjectPtr self;
    };
    // A solid collider of this step, its shape kept current as bodies are pushed; or another
    // collider of a dispatch (then body is -1).
    struct Solid {
        Solid(const Party& party, std::size_t member, std::ptrdiff_t body)
            : party(party), member(static_cast<std::uint32_t>(member)), body(static_cast<std::int32_t>(body))
        {
        }

        // What a meeting reads comes first (the party, then the shape's box or sphere before its
        // axes), so that a solid met anywhere in memory costs as few cache lines as can be.
        Party party;
        collision::Shape shape;
        std::uint32_t member; // index into mMembers
        std::int32_t body; // index into mBodies, or -1 when nothing moves its owner
    };
    // What a walk reads of every solid it may meet, kept apart so that the meetings it rules
    // out cost one small read: the solid's box and whom it meets.
    struct Near {
        glm::vec3 centre;
        glm::vec3 half_extents;
        collision::Shape::Kind kind;
        collision::CollisionGroupHandle group;
        const core::GameObject* root;
    };
    // A collider taking part in this dispatch, with its bounds of the frame; its party and
    // shape are mSolids[index], or mLoose[index] when loose.
    struct Participant {
        collision::AABB bounds;
        std::uint32_t index;
        bool loose;
        bool oriented; // an oriented box, read here so that the pair search reads no shape
    };
    // An object with a rigid body (its first), and its colliders mMembers[first_member, end_member).
    struct Mover {
        RigidBody* body;
        core::GameObject* object;
        std::size_t first_member;
        std::size_t end_member;
    };
    // A pair of colliders that overlap, with what its contact keeps: found in this dispatch, or
    // kept from the last one as a contact.
    struct FoundPair {
        FoundPair() {} // filled field by field: not zeroed first
        PairKey key;
        ContactRecord record;
        bool started; // new since the last dispatch
        bool first_listens; // as Party::listens
        bool second_listens;
    };

    // Walks the objects for their colliders and bodies when objects or components changed;
    // true when it did.
    bool collect_members();
    // Makes room in the per-frame lists for the members as they are now, and for many meetings
    // between them, so that frames in which nothing is added allocate nothing.
    void reserve_scratch();
    static Party party_of(collision::Collider& collider);
    Party member_party(std::size_t member) const;
    void gather_bodies_and_solids();
    // Reads anew which members' objects listen, when some object began or stopped listening
    // since the last time (or the members changed).
    void refresh_listening();
    void dispatch(bool shapes_from_step);
    const Solid& of(const Participant& participant) const
    {
        // Picked by index, not by a branch: loose and solid participants alternate at random.
        const Solid* const lists[2] = {mSolids.data(), mLoose.data()};
        return lists[participant.loose][participant.index];
    }
    // The participants' near pairs in their order, into mNearPairs: through the broad phase, or
    // by looking at every pair.
    void find_near_pairs();
    void find_every_near_pair();
    // Sorts mNearPairs, pairs of indices below count, by first and then second.
    void order_pairs(std::size_t count);
    // Re-reads the shapes that moved with a body's object (its own and its descendants').
    void refresh_shapes(std::size_t body_index);
    // Adds a member to mLoose, its shape read from its collider.
    Solid& read_loose(std::size_t member);
    // Reads a solid's shape from its collider, into mSolids and mNear.
    void read_shape(std::size_t solid_index);
    // Re-reads one solid's shape, filing it anew when it left its filing.
    void refresh_shape(std::size_t solid_index);
    // The solids from index `from` on that may touch a solid, in index order, into mCandidates;
    // never the solid itself.
    void find_candidates(std::size_t solid_index, std::size_t from);
    // True when a solid's last walk pushed nothing and neither it nor any of mCandidates has
    // changed shape since: walking again would find the same, nothing.
    bool walk_would_repeat(std::size_t solid_index) const;

    space::Space* mSpace;
    glm::vec3 mGravity{0.0f, -9.81f, 0.0f};
    // Sorted by key: few contacts live at once, and a flat list reuses its memory.
    std::vector<FoundPair> mContacts;

    // Every collider of the space and the objects with bodies, as of mMembersVersion.
    std::vector<collision::Collider*> mMembers;
    // Per member, what it brings to a meeting; all but the group and the flags stay until the
    // structure changes (parenting counts), those are read anew each time (see member_party).
    std::vector<Party> mMemberParties;
    // Per member, its index into mSolids in the last step, or why it was none (inactive, a ghost).
    std::vector<std::ptrdiff_t> mSolidOfMember;
    // Per member, whether its object had subscriptions, as of mListeningSeen (the count of objects
    // that began or stopped listening): read from the objects only when that count moves.
    std::vector<std::uint8_t> mMemberListens;
    std::uint64_t mListeningSeen = UINT64_MAX;
    std::vector<Mover> mMovers;
    std::uint64_t mMembersVersion = UINT64_MAX;

    // Per-frame scratch lists, kept so that a steady frame allocates nothing.
    std::vector<MovingBody> mBodies;
    std::vector<Solid> mSolids;
    std::vector<Near> mNear; // per solid
    std::vector<Participant> mParticipants;
    // The participants that are not solids of the step: first the ghosts it read, then the rest.
    std::vector<Solid> mLoose;
    std::vector<FoundPair> mFound;
    std::vector<std::pair<PairKey, std::size_t>> mFoundKeys; // with the index into mFound
    std::vector<FoundPair> mFoundByKey; // mFound in key order, when it was not
    std::vector<ContactRecord> mEnding;
    std::unique_ptr<detail::BroadPhase> mBroadPhase;
    std::vector<collision::AABB> mFiled;
    std::vector<float> mLeftX; // per participant, its bounds' low x
    std::vector<float> mRightReach; // per participant, its bounds' high x plus the contact tolerance
    // The oriented boxes among the solids of the step, or the participants of the dispatch.
    std::vector<std::size_t> mOriented;
    std::vector<std::uint32_t> mCandidates;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mNearPairs; // indices into mParticipants
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mOrderedPairs; // scratch of order_pairs
    std::vector<std::size_t> mPairEnds; // scratch of order_pairs
    std::vector<std::size_t> mFamilies;
    bool mRefiled = false; // a push moved a solid out of its filing
    // A solid's candidates from its last whole walk, mKeptPool[first, first + count).
    struct KeptCandidates {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool known = false;
    };
    std::vector<KeptCandidates> mKept;
    std::vector<std::uint32_t> mKeptPool;
    std::vector<std::uint32_t> mReached; // scratch of refresh_shape
    // A walk that pushed nothing repeats with the same outcome until a shape it met changes:
    // per solid, the count of shape refreshes when its shape last changed, and its last walk.
    struct QuietWalk {
        std::uint32_t tick = 0; // shape refreshes before it began
        bool quiet = false; // it pushed nothing
    };
    std::uint32_t mShapeTick = 0; // a step refreshes far fewer shapes than this counts
    std::vector<std::uint32_t> mShapeChanged;
    std::vector<QuietWalk> mQuietWalk;
};

} // namespace phy
