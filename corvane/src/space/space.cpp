#include <corvane/space/space.h>

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/core/object_destruction.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/render_space.h>
#include <corvane/physics/physics_world.h>
#include <corvane/property/refusal.h>
#include <corvane/property/traits.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/loading_screen.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/utils/clamped_cast.h>

#include "../core/nesting.h"
#include "../core/object_registry.h"
#include "../property/failing_key.h"
#include "object_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <stdexcept>

namespace space {

using core::detail::Change;
using core::detail::changes;

namespace {

// Destruction handlers and shutdowns may destroy more objects; this bounds the rounds.
constexpr int MAX_DESTRUCTION_ROUNDS = 64;
// Objects alive in one space at once. The busiest arena holds a few hundred and the scaling
// benchmark runs ten thousand; data that makes objects multiply over frames (a bomb that
// carries the rain that drops it) reaches this bound while a frame still takes well under a
// second, and is refused instead of stalling the game until memory runs out.
constexpr std::size_t MAX_OBJECTS = 20000;

std::string file_name(const resource::IResource& resource)
{
    return resource::display_name(resource::manager::data_folder() / resource.file());
}

// The archetype keys a level's objects name, children included.
void collect_archetypes(const Json::Value& description, std::vector<std::string>& keys)
{
    if (!description.isObject())
        return;
    if (description["archetype"].isString())
        keys.push_back(description["archetype"].asString());
    if (description["children"].isArray())
        for (const Json::Value& child : description["children"])
            collect_archetypes(child, keys);
}

} // namespace

struct Space::PendingLevel {
    enum class Kind { plain, fade, loading_screen };
    Kind kind = Kind::plain;
    resource::Interface<Level> level;
    int frames_left = 0; // fade: frames until the load
    // Loading screen: the loading level is up, and the keys of the archetypes still to read
    // (keys, not resources: a failed look-up meanwhile may drop a resource from the manager).
    bool showing = false;
    std::vector<std::string> to_load;
    std::size_t total_steps = 0;
    float progress = 0.0f;
};

Space::Space(Game& game, std::string name)
    : mGame(&game), mName(std::move(name)), mRenderSpace(std::make_unique<graphics::RenderSpace>(*this)),
      mPhysics(std::make_unique<phy::PhysicsWorld>(*this))
{
}

Space::~Space()
{
    try {
        clear();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "space \"%s\": error while shutting down: %s\n", mName.c_str(), error.what());
    }
}

core::GameObject& Space::add_object(std::string name)
{
    if (mObjects.size() >= MAX_OBJECTS)
        refuse_multiplied();
    mObjects.push_back(std::make_unique<core::GameObject>(*this, std::move(name)));
    return *mObjects.back();
}

void Space::refuse_multiplied() const
{
    // The kind with the most objects is the one that multiplied: its archetype, else its name.
    std::unordered_map<std::string_view, std::size_t> counts;
    const core::GameObject* most = nullptr;
    std::size_t most_count = 0;
    for (const auto& object : mObjects) {
        const std::string& kind = object->archetype().empty() ? object->name() : object->archetype();
        if (const std::size_t count = ++counts[kind]; count > most_count) {
            most_count = count;
            most = object.get();
        }
    }
    const std::string what = most->archetype().empty() ? "objects named " + resource::quoted_text(most->name())
                                                       : "archetype " + resource::quoted_text(most->archetype());
    const std::string place =
        most->source().empty() ? "object " + resource::quoted_text(most->name()) : most->source();
    throw std::runtime_error(place + ": " + what + " multiplied to " + std::to_string(most_count) + " of the " +
                             std::to_string(MAX_OBJECTS) + " objects that space " + resource::quoted_text(mName) +
                             " holds at most");
}

core::GameObject& Space::build_object(const Json::Value& description, const detail::ObjectOrigin* origin,
                                      const std::string& label, core::GameObject* parent)
{
    core::GameObject& object = add_object(description["name"].asString());
    // Building runs its components' readers: what they spawn is made inside it.
    std::optional<core::detail::MakingScope> making;
    if (!parent)
        making.emplace(object);
    // Kept for the messages of components that refuse their data only as they start.
    object.set_source(label);
    if (origin)
        object.set_archetype(origin->archetype);
    object.set_tag(description["tag"].asInt());
    try {
        property::PropertyTraits<math::Transform>::from_json(description["transform"], object.transform());
    } catch (const std::exception& error) {
        const auto* refusal = dynamic_cast<const property::detail::KeyRefusal*>(&error);
        const std::string& source = origin ? origin->place_of_transform(refusal ? refusal->key() : "") : label;
        throw std::runtime_error(
            detail::refusal_from(source, property::detail::refusal_within(" / transform", error.what()), label));
    }
    if (parent)
        object.parent_to(parent);

    const Json::Value& entries = description["components"];
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        const Json::Value& entry = entries[i];
        const std::shared_ptr<const detail::ComponentOrigin> entry_origin =
            origin ? origin->components[i] : nullptr;
        const std::string& source = entry_origin ? *entry_origin->given_by : label;
        const std::string type_name = entry["type"].asString();
        const rtti::Type* type = rtti::Type::find(type_name);
        std::string refused;
        if (!type)
            refused = "unknown component type " + resource::quoted_text(type_name);
        else if (!type->is_derived_from(core::Component::TYPE))
            refused = resource::quoted_text(type_name) + " is not a component type";
        else if (!type->creator())
            refused = "component type " + resource::quoted_text(type_name) + " cannot be created from data";
        if (!refused.empty())
            throw std::runtime_error(detail::refusal_from(source, ": " + refused, label));
        std::unique_ptr<core::Component> component(static_cast<core::Component*>(type->creator()->create().release()));
        component->set_origin(entry_origin);
        const Json::Value& properties = entry["properties"];
        try {
            component->from_json(properties);
        } catch (const std::exception& error) {
            const property::detail::KeyFailure failure = property::detail::failure_at_key(*type, properties, error);
            throw std::runtime_error(
                detail::refusal_from(entry_origin ? entry_origin->place_of(failure.key) : label,
                                     " / components " + resource::quoted_text(type_name) + failure.told, label));
        }
        object.attach(std::move(component));
    }
    const core::Component* needing = nullptr;
    try {
        object.add_missing_requirements(&needing);
    } catch (const std::runtime_error& error) {
        // Named where the component that needs it was given.
        const detail::ComponentOrigin* needing_origin = needing ? needing->origin() : nullptr;
        throw std::runtime_error(
            detail::refusal_from(needing_origin ? *needing_origin->given_by : label, std::string(": ") + error.what(), label));
    }

    // Resolved with their parent; each is named by its place among the children of the file
    // that holds it, which for a level's child beside an archetype's is not its place here.
    const Json::Value& children = description["children"];
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
        const detail::ObjectOrigin* child_origin = origin ? &origin->children[i] : nullptr;
        const std::string where = label + " / children[" + std::to_string(child_origin ? child_origin->index : i) + "]";
        build_object(children[i], child_origin, detail::object_label(where, children[i]), &object);
    }
    return object;
}

core::GameObject& Space::add_object_from_json(const Json::Value& description, std::string_view source)
{
    const std::string where(source);
    // A description without archetypes holds all of its values itself: nothing to record.
    if (detail::check_plain_description(description, where))
        return build_resolved(description, nullptr, where);
    // Only what later refusals need outlives the build: the records its components keep.
    const detail::ResolvedDescription resolved = detail::resolve_description(description, where);
    return build_resolved(resolved.description, &resolved.origin, where);
}

core::GameObject& Space::build_resolved(const Json::Value& resolved, const detail::ObjectOrigin* origin,
                                        const std::string& where)
{
    const std::size_t first_new = mObjects.size();
    try {
        return build_object(resolved, origin, detail::object_label(where, resolved), nullptr);
    } catch (...) {
        // A half-built object (never initialised) leaves with the end of the frame, with a child
        // refused before it joined its parent.
        for (std::size_t i = first_new; i < mObjects.size(); ++i)
            mObjects[i]->destroy();
        throw;
    }
}

core::ObjectPtr Space::spawn(resource::Interface<core::Archetype> archetype, const glm::vec3* position,
                             bool initialize)
{
    if (!archetype)
        return {};
    core::detail::MakingScope::note_spawn(*archetype);
    // A copy: loads while building may make the archetype resolve anew.
    const std::shared_ptr<const detail::ResolvedDescription> resolved = archetype->spawn_resolved();
    core::GameObject& object = build_resolved(resolved->description, &resolved->origin, archetype->spawn_source());
    if (position)
        object.transform().position = *position;
    if (initialize)
        object.initialize();
    return object.self();
}

core::ObjectPtr Space::add_object_from_archetype(resource::Interface<core::Archetype> archetype)
{
    return spawn(archetype, nullptr, true);
}

core::ObjectPtr Space::add_object_from_archetype(resource::Interface<core::Archetype> archetype,
                                                 const glm::vec3& position)
{
    return spawn(archetype, &position, true);
}

core::ObjectPtr Space::add_uninitialized_object_from_archetype(resource::Interface<core::Archetype> archetype)
{
    return spawn(archetype, nullptr, false);
}

core::ObjectPtr Space::add_uninitialized_object_from_archetype(resource::Interface<core::Archetype> archetype,
                                                               const glm::vec3& position)
{
    return spawn(archetype, &position, false);
}

core::ObjectPtr Space::find_object(std::string_view name) const
{
    for (const auto& object : mObjects)
        if (!object->is_destroying() && object->name() == name)
            return object->self();
    return {};
}

std::vector<core::ObjectPtr> Space::find_all(int tag) const
{
    std::vector<core::ObjectPtr> found;
    for (const auto& object : mObjects)
        if (!object->is_destroying() && object->tag() == tag)
            found.push_back(object->self());
    return found;
}

std::vector<core::ObjectPtr> Space::find_all(std::string_view name) const
{
    std::vector<core::ObjectPtr> found;
    for (const auto& object : mObjects)
        if (!object->is_destroying() && object->name() == name)
            found.push_back(object->self());
    return found;
}

void Space::destroy_object(core::ObjectPtr object)
{
    if (core::GameObject* target = object.get())
        target->destroy();
}

void Space::destroy_object(core::GameObject& object)
{
    object.destroy();
}

void Space::request_level_change(std::unique_ptr<PendingLevel> request)
{
    // The first request of a frame wins; the ones that repeat it until the change are harmless.
    if (!request->level || mPending)
        return;
    mPending = std::move(request);
}

void Space::load_level(resource::Interface<Level> level)
{
    auto request = std::make_unique<PendingLevel>();
    request->level = level;
    request_level_change(std::move(request));
}

void Space::fade_to_black_then_load_level(resource::Interface<Level> level, float seconds)
{
    auto request = std::make_unique<PendingLevel>();
    request->kind = PendingLevel::Kind::fade;
    request->level = level;
    // The load happens at the end of the frame that completes the fade's seconds. A fade too
    // long to count waits for good; one that is not a number loads at the end of this frame.
    const float frames = Time::dt > 0.0f ? seconds / Time::dt : 0.0f;
    request->frames_left = std::max(1, utils::clamped_cast<int>(std::ceil(frames - 1e-3f)));
    request_level_change(std::move(request));
}

void Space::load_level_with_loading_screen(resource::Interface<Level> level)
{
    auto request = std::make_unique<PendingLevel>();
    request->kind = PendingLevel::Kind::loading_screen;
    request->level = level;
    request_level_change(std::move(request));
}

bool Space::has_pending_level_change() const
{
    return mPending != nullptr;
}

void Space::load_level_uninitialized(resource::Interface<Level> level)
{
    if (!level)
        return;
    if (level->is_lazy_loaded())
        level->reload();
    clear();
    mLevel = level;
    const std::string name = file_name(*level);
    const Json::Value& objects = level->data()["objects"];
    for (Json::ArrayIndex i = 0; i < objects.size(); ++i)
        add_object_from_json(objects[i], name + ": objects[" + std::to_string(i) + "]");
}

void Space::initialize(Game& game)
{
    mGame = &game;
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        core::GameObject& object = *mObjects[i];
        if (!object.is_initialized() && !object.is_destroying())
            object.initialize();
    }
}

void Space::load_level_now(resource::Interface<Level> level)
{
    load_level_uninitialized(level);
    initialize(*mGame);
}

void Space::list_updaters(bool paused)
{
    mUpdaters.clear();
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        core::GameObject* object = mObjects[i].get();
        if (!object->has_updating_components(paused))
            continue;
        const auto& components = object->components();
        for (std::size_t j = 0; j < components.size(); ++j) {
            core::Component* component = components[j].get();
            if (!(paused ? component->skips_paused_update() : component->skips_update()))
                mUpdaters.push_back({object, component, object->self(), i, j, components.size()});
        }
    }
    mUpdatersVersion = changes(Change::structure);
    mUpdatersSkips = changes(Change::update_skip);
    mUpdatersPaused = paused;
}

void Space::update_components()
{
    // Objects created during the frame run from the next one; destroyed ones stop at once.
    const std::size_t count = mObjects.size();
    const bool paused = is_paused();
    if (mUpdatersVersion != changes(Change::structure) || mUpdatersSkips != changes(Change::update_skip) ||
        mUpdatersPaused != paused)
        list_updaters(paused);
    const core::GameObject* stopped = nullptr; // its updates ended for this frame
    for (const Updater& entry : mUpdaters) {
        core::GameObject* object = entry.object;
        if (object == stopped || !object->is_initialized() || object->is_destroying())
            continue;
        core::Component& component = *entry.component;
        if (!component.is_enabled() || !component.is_initialized() ||
            (paused ? component.skips_paused_update() : component.skips_update()))
            continue;
        if (paused)
            component.paused_update();
        else
            component.update();
        // The space may have been cleared under this object; while no object came or went,
        // it is still there.
        const bool gone = mUpdatersVersion != changes(Change::structure) && entry.handle.get() != object;
        const bool past_object = gone || object->is_destroying();
        if (past_object)
            stopped = object;
        // What the list was made of changed: the rest of the frame walks the objects.
        if (mUpdatersVersion != changes(Change::structure) || is_paused() != paused) {
            update_objects_from(entry, count, past_object);
            return;
        }
    }
}

void Space::update_objects_from(const Updater& from, std::size_t count, bool past_object)
{
    for (std::size_t i = from.object_index; i < count && i < mObjects.size(); ++i) {
        core::GameObject* object = mObjects[i].get();
        std::size_t first = 0;
        std::size_t components = 0;
        if (i == from.object_index) {
            // The rest of the object, up to the components it had when the frame began.
            if (past_object || object != from.object)
                continue;
            first = from.component_index + 1;
            components = from.component_count;
        } else {
            if (!object->has_updating_components(is_paused()) || !object->is_initialized() || object->is_destroying())
                continue;
            components = object->components().size();
        }
        const core::ObjectPtr handle = object->self();
        for (std::size_t j = first; j < components && j < object->components().size(); ++j) {
            core::Component& component = *object->components()[j];
            if (!component.is_enabled() || !component.is_initialized())
                continue;
            // Checked per component, so a pause set by an earlier one holds at once.
            if (is_paused()) {
                if (component.skips_paused_update())
                    continue;
                component.paused_update();
            } else {
                if (component.skips_update())
                    continue;
                component.update();
            }
            // The space may have been cleared under this object.
            if (handle.get() != object || object->is_destroying())
                break;
        }
    }
}

void Space::list_queue_holders()
{
    mQueueHolders.clear();
    for (std::size_t i = 0; i < mObjects.size(); ++i)
        if (mObjects[i]->has_action_queues())
            mQueueHolders.emplace_back(mObjects[i].get(), i);
    mQueueHoldersVersion = changes(Change::structure);
    mQueueHoldersQueues = changes(Change::queues);
}

void Space::update_action_queues()
{
    const std::size_t count = mObjects.size();
    if (mQueueHoldersVersion != changes(Change::structure) || mQueueHoldersQueues != changes(Change::queues))
        list_queue_holders();
    for (std::size_t k = 0; k < mQueueHolders.size(); ++k) {
        const auto [object, index] = mQueueHolders[k];
        if (object->has_action_queues() && object->is_initialized() && !object->is_destroying())
            object->update_action_queues();
        // Objects came or went, or one got its first queue: the rest of the frame walks the objects.
        if (mQueueHoldersVersion != changes(Change::structure) || mQueueHoldersQueues != changes(Change::queues)) {
            for (std::size_t i = index + 1; i < count && i < mObjects.size(); ++i) {
                core::GameObject* later = mObjects[i].get();
                if (later->has_action_queues() && later->is_initialized() && !later->is_destroying())
                    later->update_action_queues();
            }
            return;
        }
    }
}

void Space::flush_destroyed()
{
    // Nothing was asked to go since the last look (in any space).
    if (mDestroyRequestsSeen == changes(Change::destroy_request))
        return;
    mDestroyRequestsSeen = changes(Change::destroy_request);
    for (int round = 0; round < MAX_DESTRUCTION_ROUNDS; ++round) {
        std::vector<core::GameObject*> dying;
        for (const auto& object : mObjects)
            if (object->is_destroying()) {
                object->destroy(); // children attached since the request go too
                dying.push_back(object.get());
            }
        if (dying.empty())
            return;
        std::vector<core::ObjectPtr> handles;
        for (core::GameObject* object : dying)
            handles.push_back(object->self());
        for (std::size_t i = 0; i < dying.size(); ++i)
            if (handles[i].get() == dying[i] && !dying[i]->mShutDown)
                dying[i]->event_handler().handle(core::ObjectDestruction(handles[i]));
        for (std::size_t i = 0; i < dying.size(); ++i)
            if (handles[i].get() == dying[i])
                dying[i]->run_shutdown();
        // Out of the list first, so destructors never see it half-compacted.
        std::vector<std::unique_ptr<core::GameObject>> leaving;
        auto kept = mObjects.begin();
        for (auto& object : mObjects) {
            if (object->mShutDown)
                leaving.push_back(std::move(object));
            else
                *kept++ = std::move(object);
        }
        mObjects.erase(kept, mObjects.end());
        leaving.clear();
    }
}

void Space::clear()
{
    for (int round = 0; round < MAX_DESTRUCTION_ROUNDS && !mObjects.empty(); ++round) {
        for (const auto& object : mObjects)
            object->destroy();
        flush_destroyed();
    }
    // Whatever keeps spawning during its own destruction goes without ceremony.
    mObjects.clear();
    mLevel = nullptr;
    mPhysics->clear();
}

bool Space::advance_loading_screen(PendingLevel& pending)
{
    if (!pending.showing) {
        const std::string& key = application::config().loading_level;
        Level* loading = nullptr;
        try {
            loading = static_cast<Level*>(key.empty() ? nullptr : resource::manager::detail::lookup(Level::TYPE, key));
        } catch (const std::filesystem::filesystem_error& error) {
            // Gone since the start: named like the first level.
            throw std::runtime_error("loading level " + resource::quoted_text(key) + ": file " +
                                     resource::display_name(error.path1()) + " not found");
        }
        if (!loading)
            return true; // no loading level: the level loads like a plain one
        pending.showing = true;
        if (pending.level->is_lazy_loaded())
            pending.level->reload();
        // The archetypes the level names and nobody has read yet: one is read per frame.
        std::vector<std::string> keys;
        for (const Json::Value& description : pending.level->data()["objects"])
            collect_archetypes(description, keys);
        auto& archetypes = resource::manager::detail::impl::instance.resources[&core::Archetype::TYPE];
        for (const std::string& archetype : keys) {
            const auto it = resource::manager::detail::find(archetypes, archetype);
            if (it != archetypes.end() && (*it)->is_lazy_loaded() &&
                std::find(pending.to_load.begin(), pending.to_load.end(), archetype) == pending.to_load.end())
                pending.to_load.push_back(archetype);
        }
        pending.total_steps = pending.to_load.size();
        load_level_now(resource::Interface<Level>(loading));
        return false;
    }
    if (pending.progress >= 1.0f)
        return true; // the full bar has been shown for a frame
    if (!pending.to_load.empty()) {
        const std::string next = pending.to_load.front();
        pending.to_load.erase(pending.to_load.begin());
        try {
            // Read as any look-up reads it; a key dropped meanwhile is left to the level load.
            resource::manager::detail::lookup(core::Archetype::TYPE, next);
        } catch (const std::exception&) {
            // Left lazy: the level load reports the file along with the object that names it.
        }
    }
    pending.progress = pending.total_steps == 0 ? 1.0f
                                                : 1.0f - static_cast<float>(pending.to_load.size()) /
                                                             static_cast<float>(pending.total_steps);
    for (const auto& object : mObjects)
        if (auto* screen = object->get<resource::LoadingScreen>())
            screen->set_progress(pending.progress);
    return false;
}

void Space::apply_pending_level_change()
{
    if (!mPending)
        return;
    PendingLevel& pending = *mPending;
    if (pending.kind == PendingLevel::Kind::fade && --pending.frames_left > 0)
        return;
    if (pending.kind == PendingLevel::Kind::loading_screen && !advance_loading_screen(pending))
        return;
    // Taken before loading, so a request made while the new level initialises waits its turn.
    const resource::Interface<Level> level = pending.level;
    mPending.reset();
    load_level_now(level);
}

} // namespace space
