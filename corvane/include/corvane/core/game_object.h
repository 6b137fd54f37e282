#pragma once

#include <corvane/core/component.h>
#include <corvane/core/object_ptr.h>
#include <corvane/event/event_handler.h>

#include <lintel/math/transform.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace event {
class EventHandler;
}
namespace interpolation {
class ActionQueue;
}

namespace core {

// A named thing in a space: a local transform, a parent, children, components, an event
// handler and action queues. Owned by its space; reach it through ObjectPtr when it may vanish.
class CORVANE_API GameObject : public detail::Pooled {
public:
    GameObject(space::Space& space, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return mName; }
    void set_name(std::string name) { mName = std::move(name); }
    int tag() const { return mTag; }
    void set_tag(int tag) { mTag = tag; }
    // Where data described the object, as messages name it: the file and the object
    // ("levels/Meadow.json: objects[3] \"Table\""); empty for an object made by code.
    const std::string& source() const { return mSource; }
    void set_source(std::string source) { mSource = std::move(source); }
    // The key of the archetype it was placed or spawned as; empty for none.
    const std::string& archetype() const;
    void set_archetype(std::shared_ptr<const std::string> key) { mArchetype = std::move(key); }

    // Local transform, relative to the parent.
    math::Transform& transform() { return mTransform; }
    const math::Transform& transform() const { return mTransform; }
    math::Transform world_transform() const;
    void set_world_transform(const math::Transform& world);

    GameObject* parent() const { return mParent; }
    const std::vector<GameObject*>& children() const { return mChildren; }
    // Keeps the local transform, so the object moves with its new parent.
    void parent_to(GameObject* parent);
    void parent_to_and_keep_world_transform(GameObject* parent);
    void add_child_and_keep_world_transform(GameObject& child);
    void orphan_and_keep_world_transform();
    // First direct child with this name, or null.
    GameObject* find_child_by_name(std::string_view name) const;

    space::Space& space() const { return *mSpace; }
    ObjectPtr self() const { return ObjectPtr::in_slot(mSlot); }

    // The component of exactly this type, or null.
    Component* get(const rtti::Type& type) const;
    template <class T>
    T* get() const
    {
        return static_cast<T*>(get(T::TYPE));
    }
    bool check(const rtti::Type& type) const { return get(type) != nullptr; }
    // The first component whose type is this one or derives from it, or null.
    Component* get_derived_from(const rtti::Type& type) const;
    template <class T>
    T* get_derived_from() const
    {
        return static_cast<T*>(get_derived_from(T::TYPE));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // Adds a component (and the components it requires, when missing); the caller
    // initialises it when the object already runs.
    Component* add_uninitialized(std::unique_ptr<Component> component);
    template <class T>
    T* add_uninitialized()
    {
        return static_cast<T*>(add_uninitialized(T::TYPE));
    }
    // Creates a component through its type record's creator; null when it has none.
    Component* add_uninitialized(const rtti::Type& type);
    // Adds and, when the object already runs, initialises.
    template <class T>
    T* add()
    {
        return static_cast<T*>(add(T::TYPE));
    }
    Component* add(const rtti::Type& type);

    // Initialises every component not yet initialised, in order, then the children.
    void initialize();
    bool is_initialized() const { return mInitialized; }
    // Deferred to the end of the frame; safe to call twice. Children go with it.
    void destroy();
    bool is_destroying() const { return mDestroying; }

    event::EventHandler& event_handler() { return mEventHandler; }
    // A new empty queue, run every frame while the space runs; the object owns it.
    interpolation::ActionQueue& add_action_queue();
    // Drops every queue. Called from inside a queue, it stops that queue too: nothing more of
    // it runs, also in its action groups.
    void clear_action_queues();
    // Advances every queue one frame; finished queues are dropped.
    void update_action_queues();
    bool has_action_queues() const { return !mActionQueues.empty(); }
    // False once every component is known to do nothing in update (or paused_update).
    bool has_updating_components(bool paused) const
    {
        return (paused ? mPausedUpdatingComponents : mUpdatingComponents) != 0;
    }

    // Components of this object and its children as JSON; the engine's level form.
    void to_json(Json::Value& value) const;

private:
    friend class space::Space;
    friend class ObjectPtr;
    friend class Component;
    // Inserts each missing required component right before the first component needing it.
    // Throws std::runtime_error when one cannot be made, after pointing `needing` (when given)
    // at the component that needs it.
    void add_missing_requirements(const Component** needing = nullptr);
    // Appends without looking at requirements (the level loader settles them once at the end).
    Component* attach(std::unique_ptr<Component> component);
    // Counts a component joining this object among those that may update.
    void count_updates(const Component& component);
    void initialize_components();
    // Initialises its components, then its children's, within the start of its topmost one.
    void start();
    void run_shutdown();

    space::Space* mSpace;
    std::uint32_t mSlot; // this object's entry in the handle registry
    // What every frame reads of every object (the update passes, the physics) comes first, in
    // a few cache lines.
    // Components not yet known to skip update, and paused_update (see Component).
    std::uint32_t mUpdatingComponents = 0;
    std::uint32_t mPausedUpdatingComponents = 0;
    bool mUpdatingQueues = false;
    bool mInitialized = false;
    bool mDestroying = false;
    bool mShutDown = false;
    math::Transform mTransform;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    event::EventHandler mEventHandler; // held here: collisions reach it for every contact
    std::vector<std::unique_ptr<interpolation::ActionQueue>> mActionQueues;
    std::vector<std::unique_ptr<Component>> mComponents;
    // The type of each component, side by side with them: look-ups scan these without a
    // virtual call per component.
    std::vector<const rtti::Type*> mComponentTypes;
    // Queues cleared while they run stay alive until the update that runs them returns.
    std::vector<std::unique_ptr<interpolation::ActionQueue>> mRetiredQueues;
    std::string mName;
    int mTag = 0;
    std::string mSource;
    std::shared_ptr<const std::string> mArchetype; // shared with the record of where its data came from
};

} // namespace core
