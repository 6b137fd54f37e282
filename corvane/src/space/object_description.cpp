#include "object_description.h"

#include <corvane/core/archetype.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace space::detail {

namespace {

const char* const COMPONENT_KEYS[] = {"type", "properties"};
const char* const TRANSFORM_PARTS[] = {"position", "scale", "rotation"};

// Objects inside objects, through children and archetypes; far beyond any real scene, and
// well within the stack of the functions that walk the tree.
constexpr int MAX_NESTING = 100;
// Objects in one tree, archetypes' children included: a few archetypes that each hold several
// of the next would otherwise ask for more objects than memory holds. Far beyond any real
// scene, whose largest trees hold a few dozen.
constexpr std::size_t MAX_OBJECTS = 10000;

// Every key an object description may have, and the JSON type it must have.
struct KeyRule {
    const char* key;
    bool (Json::Value::*is)() const;
    const char* message;
};
const KeyRule OBJECT_RULES[] = {
    {"name", &Json::Value::isString, "\"name\" is not a string"},
    {"tag", &Json::Value::isInt, "\"tag\" is not an integer"},
    {"archetype", &Json::Value::isString, "\"archetype\" is not a string"},
    {"transform", &Json::Value::isObject, "\"transform\" is not an object"},
    {"children", &Json::Value::isArray, "\"children\" is not an array"},
    {"components", &Json::Value::isArray, "\"components\" is not an array"},
};

// A member's key, read in place (keys may hold NUL bytes).
std::string_view key_of(const Json::Value::const_iterator& member)
{
    const char* end = nullptr;
    const char* begin = member.memberName(&end);
    return {begin, static_cast<std::size_t>(end - begin)};
}

bool is_one_of(std::string_view key, const auto& keys)
{
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* known) { return key == known; });
}

[[noreturn]] void fail(const std::string& label, const std::string& message)
{
    throw std::runtime_error(label + ": " + message);
}

void check_description(const Json::Value& description, const std::string& label)
{
    if (!description.isObject())
        fail(label, "an object description is a JSON object");
    for (auto member = description.begin(); member != description.end(); ++member) {
        const std::string_view key = key_of(member);
        if (std::none_of(std::begin(OBJECT_RULES), std::end(OBJECT_RULES),
                         [&](const KeyRule& rule) { return key == rule.key; }))
            fail(label, "unknown key " + resource::quoted_text(key));
    }
    for (const KeyRule& rule : OBJECT_RULES) {
        const Json::Value& value = description[rule.key];
        if (!value.isNull() && !(value.*rule.is)())
            fail(label, rule.message);
    }
    const Json::Value& components = description["components"];
    if (components.isNull())
        return;
    for (Json::ArrayIndex i = 0; i < components.size(); ++i) {
        const Json::Value& entry = components[i];
        // Built only for a message: most entries are fine.
        const auto entry_label = [&] { return label + " / components[" + std::to_string(i) + "]"; };
        if (!entry.isObject())
            fail(entry_label(), "a component entry is a JSON object");
        for (auto member = entry.begin(); member != entry.end(); ++member)
            if (!is_one_of(key_of(member), COMPONENT_KEYS))
                fail(entry_label(), "unknown key " + resource::quoted_text(key_of(member)));
        const Json::Value& type = entry["type"];
        if (!type.isString())
            fail(entry_label(), "\"type\" is missing or not a string");
        const Json::Value& properties = entry["properties"];
        if (!properties.isNull() && !properties.isObject())
            fail(label + " / components " + resource::quoted_text(type.asString()), "\"properties\" is not an object");
    }
}

core::Archetype& find_archetype(const std::string& key, const std::string& label)
{
    resource::IResource* found = nullptr;
    try {
        found = resource::manager::detail::lookup(core::Archetype::TYPE, key);
    } catch (const std::filesystem::filesystem_error& error) {
        fail(label, "archetype " + resource::quoted_text(key) + ": file " + resource::display_name(error.path1()) + " not found");
    }
    if (!found)
        fail(label, "unknown archetype " + resource::quoted_text(key));
    return static_cast<core::Archetype&>(*found);
}

Place make_place(const std::string& label)
{
    return std::make_shared<const std::string>(label);
}

// Gives each component entry of a description the origin `place`.
void originate_components(const Json::Value& description, const Place& place, ObjectOrigin& origin)
{
    for (Json::ArrayIndex i = 0; i < description["components"].size(); ++i)
        origin.components.push_back(std::make_shared<ComponentOrigin>(ComponentOrigin{place, {}}));
}

// Sets the place that gave `key`, over an earlier one.
void give_key(ComponentOrigin& origin, const std::string& key, const Place& place)
{
    for (auto& [given, by] : origin.keys)
        if (given == key) {
            by = place;
            return;
        }
    origin.keys.emplace_back(key, place);
}

// Merges an object's own keys, given by the object at `place`, into what its archetype
// resolved to; its children are resolved and appended apart.
void merge_into(ResolvedDescription& merged, const Json::Value& description, const Place& place)
{
    for (auto member = description.begin(); member != description.end(); ++member) {
        const std::string_view key = key_of(member);
        const Json::Value& value = *member;
        if (key == "archetype" || key == "children")
            continue;
        if (key == "transform") {
            Json::Value& transform = merged.description["transform"];
            for (auto part = value.begin(); part != value.end(); ++part) {
                transform[part.name()] = *part;
                for (std::size_t i = 0; i < std::size(TRANSFORM_PARTS); ++i)
                    if (key_of(part) == TRANSFORM_PARTS[i])
                        merged.origin.transform[i] = place;
            }
        } else if (key == "components") {
            Json::Value& components = merged.description["components"];
            const Json::ArrayIndex inherited = components.size();
            std::vector<bool> taken(inherited, false);
            for (const Json::Value& entry : value) {
                // The first inherited entry of the same type not merged yet takes the properties.
                Json::ArrayIndex match = inherited;
                for (Json::ArrayIndex i = 0; i < inherited && match == inherited; ++i)
                    if (!taken[i] && components[i]["type"] == entry["type"])
                        match = i;
                if (match == inherited) {
                    components.append(entry);
                    merged.origin.components.push_back(std::make_shared<ComponentOrigin>(ComponentOrigin{place, {}}));
                    continue;
                }
                taken[match] = true;
                const Json::Value& properties = entry["properties"];
                if (properties.empty())
                    continue;
                Json::Value& merged_properties = components[match]["properties"];
                for (auto property = properties.begin(); property != properties.end(); ++property) {
                    merged_properties[property.name()] = *property;
                    give_key(*merged.origin.components[match], property.name(), place);
                }
            }
        } else {
            merged.description[std::string(key)] = value;
        }
    }
}

std::string join_chain(const std::vector<std::string>& chain)
{
    std::string text;
    for (const std::string& key : chain)
        text += (text.empty() ? "" : " -> ") + key;
    return text;
}

[[noreturn]] void fail_too_many(const std::string& label, const std::vector<std::string>& chain)
{
    fail(label, "one tree holds more than " + std::to_string(MAX_OBJECTS) + " objects" +
                    (chain.empty() ? std::string() : ", through archetypes " + join_chain(chain)));
}

// What a resolution has met so far: the archetypes that lead to the object at hand, and the
// objects made.
struct Resolution {
    std::vector<std::string> chain;
    std::size_t objects = 0;
};

// How messages name a description at `where`; the root of an archetype's file (`own_key`) goes
// by its key when the file gives it no name.
std::string description_label(const std::string& where, const Json::Value& description, const std::string* own_key)
{
    if (own_key && !(description.isObject() && description["name"].isString()))
        return where + " " + resource::quoted_text(*own_key);
    return object_label(where, description);
}

ResolvedDescription resolve(const Json::Value& description, const std::string& where, const std::string* own_key,
                            Resolution& resolution, int depth)
{
    const std::string label = description_label(where, description, own_key);
    if (depth > MAX_NESTING)
        fail(label, "objects nest more than " + std::to_string(MAX_NESTING) + " deep");
    check_description(description, label);
    std::vector<std::string>& chain = resolution.chain;

    // Children resolve here, inside the archetypes that hold them, so that an archetype holding
    // itself through "children" is caught like one naming itself through "archetype".
    const auto resolve_own_children = [&](ResolvedDescription& resolved, const std::string& parent_label) {
        const Json::Value& children = description["children"];
        if (children.isNull())
            return;
        Json::Value& list = resolved.description["children"];
        for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
            ResolvedDescription child = resolve(children[i], parent_label + " / children[" + std::to_string(i) + "]",
                                                nullptr, resolution, depth + 1);
            child.origin.index = i;
            list.append(std::move(child.description));
            resolved.origin.children.push_back(std::move(child.origin));
        }
    };

    const Json::Value& archetype_key = description["archetype"];
    if (archetype_key.isNull()) {
        // Every object ends its chain of archetypes here, once.
        if (++resolution.objects > MAX_OBJECTS)
            fail_too_many(label, chain);
        ResolvedDescription own{Json::Value(Json::objectValue), {}};
        for (auto member = description.begin(); member != description.end(); ++member) {
            const std::string_view key = key_of(member);
            if (key != "children" && key != "archetype")
                own.description[std::string(key)] = *member;
        }
        if (!description["children"].isNull())
            own.description["children"] = Json::Value(Json::arrayValue);
        own.origin.given_by = make_place(label);
        originate_components(description, own.origin.given_by, own.origin);
        resolve_own_children(own, label);
        return own;
    }
    const std::string key = archetype_key.asString();
    if (std::find(chain.begin(), chain.end(), key) != chain.end())
        fail(label,
             "archetype " + resource::quoted_text(key) + " includes itself: " + join_chain(chain) + " -> " + key);
    core::Archetype& archetype = find_archetype(key, label);
    chain.push_back(key);
    const std::string archetype_where =
        resource::display_name(resource::manager::data_folder() / archetype.file());
    ResolvedDescription merged = resolve(archetype.data(), archetype_where, &archetype.get_key(), resolution, depth + 1);
    chain.pop_back();
    // Spawned objects are found by their archetype's key when nothing names them.
    if (!description.isMember("name") && !merged.description.isMember("name"))
        merged.description["name"] = key;
    merged.origin.archetype = std::make_shared<const std::string>(key);
    // Its own values, and its children, are named as the object they build is.
    const std::string built_label =
        own_key ? label : object_label(where, description.isMember("name") ? description : merged.description);
    merge_into(merged, description, make_place(built_label));
    resolve_own_children(merged, built_label);
    return merged;
}

// The checks of resolve, in its order, for a description without archetypes; false as soon as
// an object names one (resolving then checks everything again).
bool check_plain(const Json::Value& description, const std::string& where, int depth, std::size_t& objects)
{
    if (description.isObject() && !description["archetype"].isNull())
        return false;
    const std::string label = object_label(where, description);
    if (depth > MAX_NESTING)
        fail(label, "objects nest more than " + std::to_string(MAX_NESTING) + " deep");
    check_description(description, label);
    if (++objects > MAX_OBJECTS)
        fail_too_many(label, {});
    const Json::Value& children = description["children"];
    for (Json::ArrayIndex i = 0; i < children.size(); ++i)
        if (!check_plain(children[i], label + " / children[" + std::to_string(i) + "]", depth + 1, objects))
            return false;
    return true;
}

} // namespace

const std::string& ComponentOrigin::place_of(std::string_view key) const
{
    for (const auto& [given, by] : keys)
        if (given == key)
            return *by;
    return *given_by;
}

const std::string& ObjectOrigin::place_of_transform(std::string_view part) const
{
    for (std::size_t i = 0; i < std::size(TRANSFORM_PARTS); ++i)
        if (part == TRANSFORM_PARTS[i] && transform[i])
            return *transform[i];
    return *given_by;
}

std::string refusal_from(const std::string& source, std::string_view told, const std::string& label)
{
    std::string refusal = source + std::string(told);
    if (source != label)
        refusal += " (placed by " + label + ")";
    return refusal;
}

bool check_plain_description(const Json::Value& description, const std::string& where)
{
    std::size_t objects = 0;
    return check_plain(description, where, 0, objects);
}

std::string object_label(const std::string& where, const Json::Value& description)
{
    if (description.isObject() && description["name"].isString())
        return where + " " + resource::quoted_text(description["name"].asString());
    return where;
}

ResolvedDescription resolve_description(const Json::Value& description, const std::string& where,
                                        const std::string& archetype)
{
    Resolution resolution;
    if (archetype.empty())
        return resolve(description, where, nullptr, resolution, 0);
    resolution.chain.push_back(archetype);
    ResolvedDescription resolved = resolve(description, where, &archetype, resolution, 0);
    resolved.origin.archetype = std::make_shared<const std::string>(archetype);
    return resolved;
}

} // namespace space::detail
