#pragma once

#include <corvane/core/block_pool.h>
#include <corvane/property/serializable.h>
#include <corvane/rtti/type.h>

#include <memory>
#include <string>
#include <string_view>

namespace space {
class Space;
class Game;
namespace detail {
struct ComponentOrigin;
}
} // namespace space

namespace core {

class GameObject;

// Behaviour attached to a game object; the engine drives it through these operations.
class CORVANE_API Component : public rtti::Base, public property::Serializable, public detail::Pooled {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    // Once, after every object of a level (or of an archetype) exists.
    virtual void initialize() {}
    // Every frame while its space runs. The default does nothing and tells the space to stop
    // calling it (most components only react to events), so an override never calls it.
    virtual void update();
    // Every frame, instead of update, while its space is paused; the same holds for the default.
    virtual void paused_update();
    // Once, when the object or the component is destroyed (only if it was initialised).
    virtual void shutdown() {}
    // Every frame while the editor shows the object (never headless).
    virtual void editor_update() {}

    GameObject& owner() const { return *mOwner; }
    space::Space& space() const;
    space::Game& game() const;

    bool is_enabled() const { return mEnabled; }
    // A disabled component gets neither update nor paused_update.
    void set_enabled(bool enabled);
    bool is_initialized() const { return mInitialized; }
    // True once the default update (or paused_update) ran: the class has nothing to do there.
    bool skips_update() const { return mSkipsUpdate; }
    bool skips_paused_update() const { return mSkipsPausedUpdate; }

    // How a refusal of this component's data names its place: the file and object that gave
    // `key` (an archetype's where the archetype gives it; empty: the component itself), the
    // component, then `told` (" / \"Key\": ..."); and the object it was placed as, where that
    // is another.
    std::string data_refusal(std::string_view key, std::string_view told) const;
    // Where data gave the entry it was built from, and each of its properties.
    void set_origin(std::shared_ptr<const space::detail::ComponentOrigin> origin) { mOrigin = std::move(origin); }
    const space::detail::ComponentOrigin* origin() const { return mOrigin.get(); }

private:
    friend class GameObject;
    GameObject* mOwner = nullptr;
    // Null for a component made by code, or built from data that names no archetype (all of
    // its values are its object's own).
    std::shared_ptr<const space::detail::ComponentOrigin> mOrigin;
    bool mEnabled = true;
    bool mInitialized = false;
    bool mSkipsUpdate = false;
    bool mSkipsPausedUpdate = false;
};

namespace detail {
// Declares that an object that receives `component` must also carry `required`.
CORVANE_API void add_dependency(const rtti::Type& component, const rtti::Type& required);
// The required components of a type, in declaration order.
CORVANE_API void for_each_dependency(const rtti::Type& component, void (*f)(const rtti::Type&, void*), void* context);
} // namespace detail

} // namespace core

namespace detail {
using core::detail::add_dependency;
} // namespace detail

#define CORVANE_CONCAT_IMPL(a, b) a##b
#define CORVANE_CONCAT(a, b) CORVANE_CONCAT_IMPL(a, b)
// REQUIRE_COMPONENT(Bomb, audio::SoundEmitter);
#define REQUIRE_COMPONENT(Class, Required)                                                       \
    static const bool CORVANE_CONCAT(dependency_, __LINE__) =                                    \
        (::core::detail::add_dependency(Class::TYPE, Required::TYPE), true)
