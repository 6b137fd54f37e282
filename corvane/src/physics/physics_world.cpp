#include <corvane/physics/physics_world.h>

#include <corvane/collision/check.h>
#include <corvane/collision/collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/collision/collision_table.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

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

// The body that the world moves, or null.
RigidBody* moving_body(const core::GameObject& object)
{
    if (object.is_destroying())
        return nullptr;
    auto* body = object.get_derived_from<RigidBody>();
    if (!body || !body->is_enabled() || !body->is_initialized() || !body->is_dynamic())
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

// Active colliders in object creation order, then component order.
std::vector<collision::Collider*> gather_colliders(const space::Space& space, bool solid_only)
{
    std::vector<collision::Collider*> colliders;
    for (const auto& object : space.objects())
        for (const auto& component : object->components()) {
            auto* collider = dynamic_cast<collision::Collider*>(component.get());
            if (collider && collider->is_active() && !(solid_only && collider->is_ghost()))
                colliders.push_back(collider);
        }
    return colliders;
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

void PhysicsWorld::step(float dt)
{
    struct Body {
        RigidBody* body;
        core::GameObject* object;
        std::vector<collision::Collider*> colliders; // its solid shape
        bool grounded = false;
    };
    std::vector<Body> bodies;
    for (const auto& object : mSpace->objects())
        if (RigidBody* body = moving_body(*object))
            bodies.push_back({body, object.get(), {}, false});

    for (Body& moving : bodies) {
        moving.body->mVelocity += mGravity * moving.body->mGravityScale * dt;
        move_by(*moving.object, moving.body->mVelocity * dt);
    }

    const std::vector<collision::Collider*> solids = gather_colliders(*mSpace, true);
    for (collision::Collider* collider : solids)
        for (Body& moving : bodies)
            if (&collider->owner() == moving.object)
                moving.colliders.push_back(collider);
    const auto ground = [&bodies](const RigidBody* body) {
        for (Body& moving : bodies)
            if (moving.body == body)
                moving.grounded = true;
    };

    for (int iteration = 0; iteration < resolve_iterations; ++iteration)
        for (Body& moving : bodies)
            for (collision::Collider* own : moving.colliders)
                for (collision::Collider* other : solids) {
                    if (!can_meet(*own, *other))
                        continue;
                    const auto contact = collision::check::overlap(own->world_shape(), other->world_shape());
                    if (!contact || contact->penetration <= 0.0f)
                        continue;
                    // The way out of the other shape.
                    const glm::vec3 out = -contact->normal;
                    glm::vec3& velocity = moving.body->mVelocity;
                    RigidBody* other_body = moving_body(other->owner());
                    if (!other_body) {
                        move_by(*moving.object, out * contact->penetration);
                        const float into = glm::dot(velocity, out);
                        if (into < 0.0f)
                            velocity -= out * into;
                        if (out.y >= ground_normal_y)
                            moving.grounded = true;
                        continue;
                    }
                    // Two moving bodies share the push and meet inelastically, by mass.
                    float own_share = inverse_mass(*moving.body);
                    float other_share = inverse_mass(*other_body);
                    if (own_share + other_share <= 0.0f)
                        own_share = other_share = 1.0f;
                    const float total = own_share + other_share;
                    move_by(*moving.object, out * (contact->penetration * own_share / total));
                    move_by(other->owner(), -out * (contact->penetration * other_share / total));
                    const float approach = glm::dot(velocity - other_body->mVelocity, out);
                    if (approach < 0.0f) {
                        const float impulse = -approach / total;
                        velocity += out * (impulse * own_share);
                        other_body->mVelocity -= out * (impulse * other_share);
                    }
                    if (out.y >= ground_normal_y)
                        moving.grounded = true;
                    else if (-out.y >= ground_normal_y)
                        ground(other_body);
                }

    const float slowdown = glm::length(mGravity) * dt;
    for (Body& moving : bodies) {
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
    const std::vector<collision::Collider*> colliders = gather_colliders(*mSpace, false);

    // Sweep along x over the boxes around the shapes; pairs keep the colliders' order.
    struct Entry {
        std::size_t index;
        collision::AABB bounds;
    };
    std::vector<Entry> sweep;
    sweep.reserve(colliders.size());
    for (std::size_t i = 0; i < colliders.size(); ++i)
        sweep.push_back({i, colliders[i]->world_bounds()});
    std::sort(sweep.begin(), sweep.end(), [](const Entry& a, const Entry& b) { return a.bounds.min.x < b.bounds.min.x; });

    struct Found {
        std::size_t first;
        std::size_t second;
        collision::Contact contact;
    };
    std::vector<Found> found;
    for (std::size_t i = 0; i < sweep.size(); ++i)
        for (std::size_t j = i + 1; j < sweep.size(); ++j) {
            if (sweep[j].bounds.min.x > sweep[i].bounds.max.x + collision::check::contact_tolerance)
                break;
            std::size_t first = sweep[i].index;
            std::size_t second = sweep[j].index;
            if (first > second)
                std::swap(first, second);
            if (!can_meet(*colliders[first], *colliders[second]))
                continue;
            if (auto contact = collision::check::overlap(colliders[first]->world_shape(), colliders[second]->world_shape()))
                found.push_back({first, second, *contact});
        }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });

    const auto key_of = [](const collision::Collider& a, const collision::Collider& b) {
        return PairKey(std::min(a.id(), b.id()), std::max(a.id(), b.id()));
    };

    // Contacts that parted since the last dispatch.
    std::map<PairKey, ContactRecord> still;
    for (const Found& pair : found) {
        const PairKey key = key_of(*colliders[pair.first], *colliders[pair.second]);
        if (auto it = mContacts.find(key); it != mContacts.end())
            still.insert(mContacts.extract(it));
    }
    std::vector<ContactRecord> parted;
    for (auto& [key, record] : mContacts)
        parted.push_back(record);
    mContacts = std::move(still);
    for (ContactRecord& record : parted)
        if (record.first_object && record.second_object)
            deliver_both<collision::CollisionEnded>(*record.first, *record.second, record.contact);

    for (const Found& pair : found) {
        collision::Collider& first = *colliders[pair.first];
        collision::Collider& second = *colliders[pair.second];
        const PairKey key = key_of(first, second);
        const bool started = mContacts.find(key) == mContacts.end();
        mContacts[key] = ContactRecord{first.owner().self(), second.owner().self(), &first, &second, pair.contact};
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
        std::vector<ContactRecord> stopped;
        for (auto it = mContacts.begin(); it != mContacts.end();) {
            const ContactRecord& record = it->second;
            const bool alive = record.first_object && record.second_object;
            if (alive && record.first->is_active() && record.second->is_active()) {
                ++it;
                continue;
            }
            if (alive)
                stopped.push_back(record);
            it = mContacts.erase(it);
        }
        for (ContactRecord& record : stopped) {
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
