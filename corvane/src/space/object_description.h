#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

namespace space::detail {

// How messages name an object: the place in its file, then its name when it has one.
std::string object_label(const std::string& where, const Json::Value& description);

// Checks an object description and its children and flattens each one's "archetype" chain
// into one plain description: name, tag and each transform part replace; a component whose
// type the archetype has merges its properties key by key; other components and children
// append. Throws std::runtime_error naming the place (`where`) and the key on bad data, and
// the chain of archetypes when one holds itself or the tree grows too large. `archetype` is the
// key of the archetype whose data the description is, if any.
Json::Value resolve_description(const Json::Value& description, const std::string& where,
                                const std::string& archetype = {});

// The place (file and object) that gave a value of a resolved description, by the marks that
// resolve_description leaves in it: a key of a component entry (empty: the component itself),
// or a part of the transform. `label`, the place of the object built from it, where there are
// no marks.
std::string component_source(const Json::Value& entry, std::string_view key, const std::string& label);
std::string transform_source(const Json::Value& description, std::string_view part, const std::string& label);

// A refusal of a value that `source` gave, `told` after it, for the object built at `label`:
// where the value is not the object's own (an archetype's), the object it was placed as follows.
std::string refusal_from(const std::string& source, std::string_view told, const std::string& label);

// Checks a description as resolve_description does; true when no object in it names an
// archetype, so that it builds as it stands (resolving would only copy it).
bool check_plain_description(const Json::Value& description, const std::string& where);

} // namespace space::detail
