#pragma once

#include <corvane/core/game_object.h>
#include <corvane/core/archetype.h>
#include <corvane/resource/resource.h>
#include <corvane/space/level.h>
#include <corvane/space/pause.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace graphics {
class RenderSpace;
}
namespace phy {
class PhysicsWorld;
}
namespace space::detail {
struct ObjectOrigin;
}

namespace space {

class Game;

// A world of game objects with its own pause, render and physics state. Objects run in
// creation order.
class CORVANE_API Space {
public:
    Space(Game& game, std::string name);
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    const std::string& name() const { return mName; }
    Game& game() const { return *mGame; }
    Pause& pause() { return mPause; }
    bool is_paused() const { return mPause.is_paused(); }
    graphics::RenderSpace& render_space() { return *mRenderSpace; }
    phy::PhysicsWorld& physics() { return *mPhysics; }

    // An empty object (not yet initialised).
    core::GameObject& add_object(std::string name = {});
    // Spawns an archetype and initialises it; empty when the archetype is null.
    core::ObjectPtr add_object_from_archetype(resource::Interface<core::Archetype> archetype);
    core::ObjectPtr add_object_from_archetype(resource::Interface<core::Archetype> archetype,
                                              const glm::vec3& position);
    // Spawns without initialising: the caller adjusts it, then calls GameObject::initialize.
    core::ObjectPtr add_uninitialized_object_from_archetype(resource::Interface<core::Archetype> archetype);
    core::ObjectPtr add_uninitialized_object_from_archetype(resource::Interface<core::Archetype> archetype,
                                                            const glm::vec3& position);
    // Builds one object (and its children) from the engine's JSON object form, uninitialised.
    core::GameObject& add_object_from_json(const Json::Value& description, std::string_view source);

    // The first object with this name in creation order, or an empty handle. Objects whose
    // destruction is pending are not found (nor by find_all).
    core::ObjectPtr find_object(std::string_view name) const;
    // Every object with this tag, in creation order.
    std::vector<core::ObjectPtr> find_all(int tag) const;
    // Every object with this name, in creation order.
    std::vector<core::ObjectPtr> find_all(std::string_view name) const;
    // Deferred to the end of the frame like GameObject::destroy.
    void destroy_object(core::ObjectPtr object);
    void destroy_object(core::GameObject& object);
    // Live objects in creation order (destroyed ones are gone at the end of their frame).
    const std::vector<std::unique_ptr<core::GameObject>>& objects() const { return mObjects; }

    // Level changes are requested now and happen at the end of the frame; a repeated request
    // in one frame keeps the first.
    void load_level(resource::Interface<Level> level);
    void fade_to_black_then_load_level(resource::Interface<Level> level, float seconds = 1.0f);
    void load_level_with_loading_screen(resource::Interface<Level> level);
    // Creates the level's objects now, without initialising them (see initialize).
    void load_level_uninitialized(resource::Interface<Level> level);
    // Initialises every object not yet initialised, in creation order.
    void initialize(Game& game);
    resource::Interface<Level> current_level() const { return mLevel; }
    bool has_pending_level_change() const;

    // One frame of this space's components and queues (the engine's loop calls these).
    void update_components();
    void update_action_queues();
    // Destroys the objects whose destruction was requested this frame.
    void flush_destroyed();
    // Applies a pending level change, if any.
    void apply_pending_level_change();
    // Removes every object at once (shutting each down).
    void clear();

private:
    struct PendingLevel;
    void request_level_change(std::unique_ptr<PendingLevel> request);
    void load_level_now(resource::Interface<Level> level);
    // One frame of a loading-screen change; true when the level itself loads now.
    bool advance_loading_screen(PendingLevel& pending);
    // Builds one resolved object description and its children, uninitialised, named `label` in
    // messages. `origin`, when given, tells where its values came from; null when all of them
    // are the object's own.
    core::GameObject& build_object(const Json::Value& description, const detail::ObjectOrigin* origin,
                                   const std::string& label, core::GameObject* parent);
    // Builds a resolved description; a half-built object leaves with the end of the frame.
    core::GameObject& build_resolved(const Json::Value& resolved, const detail::ObjectOrigin* origin,
                                     const std::string& where);
    core::ObjectPtr spawn(resource::Interface<core::Archetype> archetype, const glm::vec3* position, bool initialize);
    // Throws std::runtime_error naming the kind of object that filled the space.
    [[noreturn]] void refuse_multiplied() const;

    // A component to update, with where it sat when the list was made.
    struct Updater {
        core::GameObject* object;
        core::Component* component;
        core::ObjectPtr handle; // the object's, which holds while the list does
        std::size_t object_index;
        std::size_t component_index;
        std::size_t component_count; // the object's components then
    };
    // Lists the components that may update (or paused_update), in frame order.
    void list_updaters(bool paused);
    // The frame's updates as a walk over the objects, after the update of `from`; past_object:
    // the rest of from's object is passed over (it went, or the space was emptied).
    void update_objects_from(const Updater& from, std::size_t count, bool past_object);
    // Lists the objects that hold action queues, in frame order.
    void list_queue_holders();

    Game* mGame;
    std::string mName;
    Pause mPause;
    std::unique_ptr<graphics::RenderSpace> mRenderSpace;
    std::unique_ptr<phy::PhysicsWorld> mPhysics;
    std::vector<std::unique_ptr<core::GameObject>> mObjects;
    resource::Interface<Level> mLevel;
    std::unique_ptr<PendingLevel> mPending;
    // Most frames add no object or component: the components to update are listed once and
    // listed again only when objects, components, skips or the pause changed.
    std::vector<Updater> mUpdaters;
    std::uint64_t mUpdatersVersion = UINT64_MAX;
    std::uint64_t mUpdatersSkips = UINT64_MAX;
    bool mUpdatersPaused = false;
    // The objects with action queues and where they sat, listed again when objects came or went
    // or one got its first queue.
    std::vector<std::pair<core::GameObject*, std::size_t>> mQueueHolders;
    std::uint64_t mQueueHoldersVersion = UINT64_MAX;
    std::uint64_t mQueueHoldersQueues = UINT64_MAX;
    std::uint64_t mDestroyRequestsSeen = UINT64_MAX; // destroy calls when last flushed
};

} // namespace space
