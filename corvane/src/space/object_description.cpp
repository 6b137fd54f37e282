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

// What a resolved description keeps of the places that gave its data, for messages: which
// object gave the object and each component, which one changed each property since, and which
// one gave each part of the transform. Data cannot hold these keys: checks refuse unknown ones.
const char* const SOURCE = "given by"; // of an object, and of a component entry
const char* const KEY_SOURCES = "keys given by";
const char* const TRANSFORM_SOURCES = "transform given by";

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

// A mark left by resolve, or `label` where there is none.
std::string source_or(const Json::Value& mark, const std::string& label)
{
    return mark.isString() ? mark.asString() : label;
}

// A member read without jsoncpp's refusal of a value that is no object.
const Json::Value& member(const Json::Value& value, std::string_view key)
{
    static const Json::Value none;
    if (!value.isObject())
        return none;
    const Json::Value* found = value.find(key.data(), key.data() + key.size());
    return found ? *found : none;
}

// Marks each component entry of a description as given by the object at `label`.
void mark_components(Json::Value& description, const std::string& label)
{
    for (Json::Value& entry : description["components"])
        entry[SOURCE] = label;
}

// Merges an object's own keys, given by the object at `label`, into what its archetype
// resolved to; its children are resolved and appended apart.
void merge_into(Json::Value& merged, const Json::Value& description, const std::string& label)
{
    for (auto member = description.begin(); member != description.end(); ++member) {
        const std::string_view key = key_of(member);
        const Json::Value& value = *member;
        if (key == "archetype" || key == "children")
            continue;
        if (key == "transform") {
            Json::Value& transform = merged["transform"];
            Json::Value& sources = merged[TRANSFORM_SOURCES];
            for (auto part = value.begin(); part != value.end(); ++part) {
                transform[part.name()] = *part;
                sources[part.name()] = label;
            }
        } else if (key == "components") {
            Json::Value& components = merged["components"];
            const Json::ArrayIndex inherited = components.size();
            std::vector<bool> taken(inherited, false);
            for (const Json::Value& entry : value) {
                // The first inherited entry of the same type not merged yet takes the properties.
                Json::ArrayIndex match = inherited;
                for (Json::ArrayIndex i = 0; i < inherited && match == inherited; ++i)
                    if (!taken[i] && components[i]["type"] == entry["type"])
                        match = i;
                if (match == inherited) {
                    components.append(entry)[SOURCE] = label;
                    continue;
                }
                taken[match] = true;
                const Json::Value& properties = entry["properties"];
                if (properties.empty())
                    continue;
                Json::Value& merged_properties = components[match]["properties"];
                Json::Value& sources = components[match][KEY_SOURCES];
                for (auto property = properties.begin(); property != properties.end(); ++property) {
                    merged_properties[property.name()] = *property;
                    sources[property.name()] = label;
                }
            }
        } else {
            merged[std::string(key)] = value;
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

Json::Value resolve(const Json::Value& description, const std::string& where, Resolution& resolution, int depth)
{
    const std::string label = object_label(where, description);
    if (depth > MAX_NESTING)
        fail(label, "objects nest more than " + std::to_string(MAX_NESTING) + " deep");
    check_description(description, label);
    std::vector<std::string>& chain = resolution.chain;

    // Children resolve here, inside the archetypes that hold them, so that an archetype holding
    // itself through "children" is caught like one naming itself through "archetype".
    const auto resolve_own_children = [&](Json::Value& resolved, const std::string& parent_label) {
        const Json::Value& children = description["children"];
        if (children.isNull())
            return;
        Json::Value& list = resolved["children"];
        for (Json::ArrayIndex i = 0; i < children.size(); ++i)
            list.append(
                resolve(children[i], parent_label + " / children[" + std::to_string(i) + "]", resolution, depth + 1));
    };

    const Json::Value& archetype_key = description["archetype"];
    if (archetype_key.isNull()) {
        // Every object ends its chain of archetypes here, once.
        if (++resolution.objects > MAX_OBJECTS)
            fail_too_many(label, chain);
        Json::Value own(Json::objectValue);
        for (auto member = description.begin(); member != description.end(); ++member) {
            const std::string_view key = key_of(member);
            if (key != "children" && key != "archetype")
                own[std::string(key)] = *member;
        }
        if (!description["children"].isNull())
            own["children"] = Json::Value(Json::arrayValue);
        own[SOURCE] = label;
        mark_components(own, label);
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
    Json::Value merged = resolve(archetype.data(), archetype_where, resolution, depth + 1);
    chain.pop_back();
    // Spawned objects are found by their archetype's key when nothing names them.
    if (!description.isMember("name") && !merged.isMember("name"))
        merged["name"] = key;
    // Its own values, and its children, are named as the object they build is.
    const std::string built_label = object_label(where, description.isMember("name") ? description : merged);
    merge_into(merged, description, built_label);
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

std::string component_source(const Json::Value& entry, std::string_view key, const std::string& label)
{
    const Json::Value& changed = member(member(entry, KEY_SOURCES), key);
    return source_or(key.empty() || changed.isNull() ? member(entry, SOURCE) : changed, label);
}

std::string transform_source(const Json::Value& description, std::string_view part, const std::string& label)
{
    const Json::Value& changed = member(member(description, TRANSFORM_SOURCES), part);
    return source_or(changed.isNull() ? member(description, SOURCE) : changed, label);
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

Json::Value resolve_description(const Json::Value& description, const std::string& where, const std::string& archetype)
{
    Resolution resolution;
    if (!archetype.empty())
        resolution.chain.push_back(archetype);
    return resolve(description, where, resolution, 0);
}

} // namespace space::detail
