#pragma once

#include <json/value.h>

#include <string>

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

// Checks a description as resolve_description does; true when no object in it names an
// archetype, so that it builds as it stands (resolving would only copy it).
bool check_plain_description(const Json::Value& description, const std::string& where);

} // namespace space::detail
