#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace space::detail {

// A place in a file that gave values, as messages name it
// ("archetypes/player.json \"Player\""); shared by every record that names it.
using Place = std::shared_ptr<const std::string>;

// Where the values of one component entry of a resolved description came from. The component
// built from the entry keeps it, for the refusals it makes as it starts.
struct ComponentOrigin {
    Place given_by; // the description that gave the entry
    // Properties given since by descriptions that place it (a level over an archetype), by key.
    std::vector<std::pair<std::string, Place>> keys;

    // The place that gave `key` (empty: the entry itself).
    const std::string& place_of(std::string_view key) const;
};

// Where the values of one resolved object description came from: a tree beside the
// description's, node for node.
struct ObjectOrigin {
    Place given_by; // the description that gave the object itself
    // Who gave each transform part ("position", "scale", "rotation"); null where given_by did.
    std::array<Place, 3> transform;
    std::vector<std::shared_ptr<ComponentOrigin>> components; // one per entry of "components"
    std::vector<ObjectOrigin> children;                       // one per entry of "children"
    std::uint32_t index = 0; // its place among the children of the file that holds it
    Place archetype;         // the archetype it was placed or spawned as; null for none

    // The place that gave a transform part (empty: the whole transform).
    const std::string& place_of_transform(std::string_view part) const;
};

// An object description with its "archetype" chains flattened, and where its values came from.
struct ResolvedDescription {
    Json::Value description;
    ObjectOrigin origin;
};

// How messages name an object: the place in its file, then its name when it has one.
std::string object_label(const std::string& where, const Json::Value& description);

// Checks an object description and its children and flattens each one's "archetype" chain
// into one plain description: name, tag and each transform part replace; a component whose
// type the archetype has merges its properties key by key; other components and children
// append. Throws std::runtime_error naming the place (`where`) and the key on bad data, and
// the chain of archetypes when one holds itself or the tree grows too large. `archetype` is the
// key of the archetype whose data the description is, if any: it names the description when
// the file gives no name.
ResolvedDescription resolve_description(const Json::Value& description, const std::string& where,
                                        const std::string& archetype = {});

// A refusal of a value that `source` gave, `told` after it, for the object built at `label`:
// where the value is not the object's own (an archetype's), the object it was placed as follows.
std::string refusal_from(const std::string& source, std::string_view told, const std::string& label);

// Checks a description as resolve_description does; true when no object in it names an
// archetype, so that it builds as it stands (resolving would only copy it).
bool check_plain_description(const Json::Value& description, const std::string& where);

} // namespace space::detail
