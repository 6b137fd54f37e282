/*
 * Provides the default behaviour of components attached to a game object. The default update and
 * paused_update each mark themselves as skipped on their first call and lower the owner's count of
 * updating components, so update loops can stop calling them. Each first skip and each switch-off
 * bumps a change counter that lists built over objects watch. A process-wide table records which
 * component types require which others, and the owning object walks it when components are added.
 */
#include <corvane/core/component.h>

#include <corvane/core/game_object.h>
#include <corvane/resource/json_file.h>
#include <corvane/space/space.h>

#include "../space/object_description.h"
#include "object_registry.h"

#include <map>
#include <vector>

namespace core {

const rtti::Type Component::TYPE{"Component", typeid(Component), nullptr};

void Component::update()
{
    // Only the first call counts: without the flag the owner's count would drop again on every
    // later call.
    if (mSkipsUpdate)
        return;
    mSkipsUpdate = true;
    detail::note(detail::Change::update_skip);
    // A component with no owner has no count to lower.
    if (mOwner)
        --mOwner->mUpdatingComponents;
}

std::string Component::data_refusal(std::string_view key, std::string_view told) const
{
    // An object made by code has no file: its name is all there is.
    const GameObject& object = owner();
    const std::string label =
        object.source().empty() ? "object " + resource::quoted_text(object.name()) : object.source();
    // With an origin, the message names the place of this key itself; otherwise it names the
    // object's file, or its quoted name when the object has no file.
    const std::string& source = mOrigin ? mOrigin->place_of(key) : label;
    return space::detail::refusal_from(source, " / components " + resource::quoted_text(type().name()) + std::string(told),
                                       label);
}

void Component::paused_update()
{
    if (mSkipsPausedUpdate)
        return;
    mSkipsPausedUpdate = true;
    detail::note(detail::Change::update_skip);
    if (mOwner)
        --mOwner->mPausedUpdatingComponents;
}

void Component::set_enabled(bool enabled)
{
    // Only a change from on to off is noted; turning a component on, or off again, leaves the
    // counter alone.
    if (mEnabled && !enabled)
        detail::note(detail::Change::disable);
    mEnabled = enabled;
}

space::Space& Component::space() const
{
    // Requires an owner: mOwner is dereferenced without a check.
    return mOwner->space();
}

space::Game& Component::game() const
{
    return mOwner->space().game();
}

namespace detail {

namespace {
// Filled during static initialisation from any library or program, hence function-local.
std::map<const rtti::Type*, std::vector<const rtti::Type*>>& dependencies()
{
    static std::map<const rtti::Type*, std::vector<const rtti::Type*>> table;
    return table;
}
} // namespace

void add_dependency(const rtti::Type& component, const rtti::Type& required)
{
    // Duplicates are kept, so a requirement declared twice is visited twice.
    dependencies()[&component].push_back(&required);
}

void for_each_dependency(const rtti::Type& component, void (*f)(const rtti::Type&, void*), void* context)
{
    const auto it = dependencies().find(&component);
    if (it == dependencies().end())
        return;
    // A copy, so a callback that declares more dependencies cannot invalidate the walk.
    const std::vector<const rtti::Type*> required = it->second;
    // Each callback gets the same context pointer, which is how callers collect results.
    for (const rtti::Type* type : required)
        f(*type, context);
}

} // namespace detail

} // namespace core
