/*
 * Game objects own their components, child links and action queues, and register in the slot table
 * so that handles can find them. Components are attached uninitialised, then any missing required
 * component is created and inserted ahead of the one that needs it. initialize_components runs
 * each component's initialize once, in list order, and start does this down the child tree.
 * Parenting keeps each parent's child list in step and refuses cycles, and world transforms are
 * composed from the root down. Clearing action queues during their update defers freeing them
 * until that update ends.
 */
#include <corvane/core/game_object.h>

#include <corvane/event/event_handler.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/property/traits.h>
#include <corvane/space/space.h>

#include "nesting.h"
#include "object_registry.h"

#include <algorithm>
#include <stdexcept>

namespace core {

GameObject::GameObject(space::Space& space, std::string name)
    : mSpace(&space), mEventHandler(this), mName(std::move(name))
{
    // The slot is kept so that handles can be made from this object and the destructor can free
    // the slot.
    mSlot = detail::register_object(this);
}

GameObject::~GameObject()
{
    // Components go first: their destructors may still reach the object and its handler.
    mActionQueues.clear();
    mRetiredQueues.clear();
    mComponents.clear();
    mComponentTypes.clear();
    // Leaves the parent's child list, so the parent keeps no pointer to a destroyed object.
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children are not destroyed with their parent: they remain as roots.
    for (GameObject* child : mChildren)
        child->mParent = nullptr;
    // Advances the slot's generation, so handles made earlier stop finding this object.
    detail::unregister_object(mSlot);
}

const std::string& GameObject::archetype() const
{
    // A shared empty string, so callers always get a valid reference even when no archetype is
    // set.
    static const std::string none;
    return mArchetype ? *mArchetype : none;
}

math::Transform GameObject::world_transform() const
{
    // Recursive: the result is the product of every ancestor's local transform, root first, then
    // this one.
    return mParent ? mParent->world_transform() * mTransform : mTransform;
}

void GameObject::set_world_transform(const math::Transform& world)
{
    if (!mParent) {
        mTransform = world;
        return;
    }
    // Inverts the parent transform. Local rotation is inverse(parent) times world. Scale and
    // offset are divided axis by axis. Example: a parent at (2,0,0), scale 2, no rotation, and a
    // world position of (6,0,0) give a local position of (2,0,0).
    const math::Transform parent = mParent->world_transform();
    const glm::quat inverse_rotation = glm::inverse(parent.rotation);
    // A parent scaled to zero on an axis has no inverse there; that part of the local value is 0.
    const auto divide = [](const glm::vec3& a, const glm::vec3& b) {
        glm::vec3 result(0.0f);
        for (int i = 0; i < 3; ++i)
            result[i] = b[i] != 0.0f ? a[i] / b[i] : 0.0f;
        return result;
    };
    mTransform.rotation = inverse_rotation * world.rotation;
    mTransform.scale = divide(world.scale, parent.scale);
    mTransform.position = divide(inverse_rotation * (world.position - parent.position), parent.scale);
}

void GameObject::parent_to(GameObject* parent)
{
    if (parent == mParent)
        return;
    // Walks up from the new parent. Meeting this object means the new parent is this object or one
    // of its descendants, which would form a cycle.
    for (const GameObject* ancestor = parent; ancestor; ancestor = ancestor->mParent)
        if (ancestor == this)
            throw std::invalid_argument("object \"" + mName + "\" cannot become a child of itself or of its child");
    // Detaches from the old parent before attaching, so the object is never in two child lists.
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    mParent = parent;
    if (parent)
        parent->mChildren.push_back(this);
    // Lists that know each object's topmost ancestor (the physics) look again.
    detail::note(detail::Change::structure);
}

void GameObject::parent_to_and_keep_world_transform(GameObject* parent)
{
    // Read before reparenting, because parent_to changes what the local transform means.
    const math::Transform world = world_transform();
    parent_to(parent);
    set_world_transform(world);
}

void GameObject::add_child_and_keep_world_transform(GameObject& child)
{
    child.parent_to_and_keep_world_transform(this);
}

void GameObject::orphan_and_keep_world_transform()
{
    parent_to_and_keep_world_transform(nullptr);
}

GameObject* GameObject::find_child_by_name(std::string_view name) const
{
    for (GameObject* child : mChildren)
        if (child->mName == name)
            return child;
    return nullptr;
}

Component* GameObject::get(const rtti::Type& type) const
{
    // Exact type only; when several components share a type, the first in list order wins.
    for (std::size_t i = 0; i < mComponentTypes.size(); ++i)
        if (mComponentTypes[i] == &type)
            return mComponents[i].get();
    return nullptr;
}

Component* GameObject::get_derived_from(const rtti::Type& type) const
{
    // Matches the type itself or any type derived from it; the first in list order wins.
    for (std::size_t i = 0; i < mComponentTypes.size(); ++i)
        if (mComponentTypes[i]->is_derived_from(type))
            return mComponents[i].get();
    return nullptr;
}

void GameObject::count_updates(const Component& component)
{
    // Components that already skip a kind of update are not counted for it.
    mUpdatingComponents += component.skips_update() ? 0 : 1;
    mPausedUpdatingComponents += component.skips_paused_update() ? 0 : 1;
}

Component* GameObject::attach(std::unique_ptr<Component> component)
{
    // The owner is set before counting, and the component goes to the end of the list.
    component->mOwner = this;
    count_updates(*component);
    mComponentTypes.push_back(&component->type());
    mComponents.push_back(std::move(component));
    detail::note(detail::Change::structure);
    return mComponents.back().get();
}

void GameObject::add_missing_requirements(const Component** needing)
{
    struct Search {
        const GameObject* object;
        const rtti::Type* missing;
    };
    std::size_t i = 0;
    // i advances only once the component at i has every requirement. Example: A needs B and B
    // needs C. [A] becomes [B, A], then [C, B, A], so C is initialised before B, and B before A.
    while (i < mComponents.size()) {
        Search search{this, nullptr};
        detail::for_each_dependency(
            mComponents[i]->type(),
            [](const rtti::Type& required, void* context) {
                auto& s = *static_cast<Search*>(context);
                // Records only the first missing requirement. Any component derived from the
                // required type satisfies it.
                if (!s.missing && !s.object->get_derived_from(required))
                    s.missing = &required;
            },
            &search);
        if (!search.missing) {
            ++i;
            continue;
        }
        const rtti::Type& required = *search.missing;
        const rtti::Creator* creator = required.creator();
        if (!creator || !required.is_derived_from(Component::TYPE)) {
            // Tells the caller which component's requirement could not be made before throwing.
            if (needing)
                *needing = mComponents[i].get();
            throw std::runtime_error(std::string("required component \"") + required.name() + "\" of \"" +
                                     mComponents[i]->type().name() + "\" cannot be created");
        }
        auto made = std::unique_ptr<Component>(static_cast<Component*>(creator->create().release()));
        made->mOwner = this;
        count_updates(*made);
        // Placed before the one that needs it, so it is initialised first; its own
        // requirements are checked next, at the same position.
        mComponentTypes.insert(mComponentTypes.begin() + static_cast<std::ptrdiff_t>(i), &made->type());
        mComponents.insert(mComponents.begin() + static_cast<std::ptrdiff_t>(i), std::move(made));
        detail::note(detail::Change::structure);
    }
}

Component* GameObject::add_uninitialized(std::unique_ptr<Component> component)
{
    // A null component adds nothing and returns null.
    if (!component)
        return nullptr;
    Component* added = attach(std::move(component));
    add_missing_requirements();
    return added;
}

Component* GameObject::add_uninitialized(const rtti::Type& type)
{
    const rtti::Creator* creator = type.creator();
    // A type with no creator, or not derived from Component, gives null instead of throwing.
    if (!creator || !type.is_derived_from(Component::TYPE))
        return nullptr;
    return add_uninitialized(std::unique_ptr<Component>(static_cast<Component*>(creator->create().release())));
}

Component* GameObject::add(const rtti::Type& type)
{
    Component* added = add_uninitialized(type);
    // On an object already started, the new component (and any requirements added with it) is
    // initialised at once; otherwise start does it.
    if (added && mInitialized)
        initialize_components();
    return added;
}

void GameObject::initialize_components()
{
    // By index: an initialize may add components, which then run in this same pass.
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Component* component = mComponents[i].get();
        if (component->mInitialized)
            continue;
        // Set before initialize runs, so a nested pass does not initialise the same component
        // twice.
        component->mInitialized = true;
        component->initialize();
    }
}

void GameObject::initialize()
{
    // What it spawns as it starts is made inside it.
    const detail::MakingScope making(*this);
    start();
}

void GameObject::start()
{
    mInitialized = true;
    initialize_components();
    // A copy, so children reparented during their start do not disturb the walk.
    const std::vector<GameObject*> children = mChildren;
    for (GameObject* child : children)
        child->start();
}

void GameObject::destroy()
{
    // Only marks the object; the change counter tells whoever removes objects to look again.
    mDestroying = true;
    detail::note(detail::Change::destroy_request);
    // Also reaches children attached after an earlier call.
    for (GameObject* child : mChildren)
        child->destroy();
}

void GameObject::run_shutdown()
{
    // Runs once, however often it is called.
    if (mShutDown)
        return;
    mShutDown = true;
    // Reverse order: a component shuts down while what it requires still runs.
    for (std::size_t i = mComponents.size(); i-- > 0;) {
        // Skips indices past the end if the list has shrunk during an earlier shutdown.
        if (i >= mComponents.size())
            continue;
        Component* component = mComponents[i].get();
        if (component->mInitialized)
            component->shutdown();
    }
}

interpolation::ActionQueue& GameObject::add_action_queue()
{
    // Noted only for the first queue, which is the change update lists watch for.
    if (mActionQueues.empty())
        detail::note(detail::Change::queues);
    mActionQueues.push_back(std::make_unique<interpolation::ActionQueue>());
    return *mActionQueues.back();
}

void GameObject::clear_action_queues()
{
    // During an update, the queues move to the retired list so the running one outlives its own
    // update. Otherwise clear frees them at once.
    if (mUpdatingQueues)
        for (auto& queue : mActionQueues) {
            // The queue running now stops at once: nothing after the caller runs, not even
            // in groups; it stays alive until its update returns.
            if (queue)
                queue->clear();
            mRetiredQueues.push_back(std::move(queue));
        }
    mActionQueues.clear();
}

void GameObject::update_action_queues()
{
    // Retired queues only exist during an update, so an object without queues has nothing to do.
    if (mUpdatingQueues || mActionQueues.empty())
        return;
    mUpdatingQueues = true;
    // Queues added while these run start from the next frame.
    const std::size_t count = mActionQueues.size();
    // Also checks the current size, in case the list shrank during a queue's update.
    for (std::size_t i = 0; i < count && i < mActionQueues.size(); ++i) {
        interpolation::ActionQueue* queue = mActionQueues[i].get();
        if (!queue)
            continue;
        const bool finished = queue->update();
        // Retired queues exist only if clear_action_queues ran during this update; the remaining
        // queues are gone.
        if (!mRetiredQueues.empty())
            break; // the queues were cleared meanwhile
        // A finished queue is freed only if its slot still holds it, then removed below with the
        // other empty slots.
        if (finished && i < mActionQueues.size() && mActionQueues[i].get() == queue)
            mActionQueues[i].reset();
    }
    mActionQueues.erase(std::remove(mActionQueues.begin(), mActionQueues.end(), nullptr), mActionQueues.end());
    mUpdatingQueues = false;
    // Frees the queues retired during this update, now that none of them is running.
    mRetiredQueues.clear();
}

void GameObject::to_json(Json::Value& value) const
{
    // Writes name, tag, transform, each component as type plus properties in list order, and the
    // children recursively.
    value = Json::Value(Json::objectValue);
    value["name"] = mName;
    value["tag"] = mTag;
    property::PropertyTraits<math::Transform>::to_json(value["transform"], mTransform);
    Json::Value& components = value["components"] = Json::Value(Json::arrayValue);
    for (const auto& component : mComponents) {
        Json::Value entry(Json::objectValue);
        entry["type"] = component->type().name();
        Json::Value& properties = entry["properties"] = Json::Value(Json::objectValue);
        component->to_json(properties);
        components.append(entry);
    }
    Json::Value& children = value["children"] = Json::Value(Json::arrayValue);
    for (const GameObject* child : mChildren) {
        Json::Value entry;
        child->to_json(entry);
        children.append(entry);
    }
}

} // namespace core
