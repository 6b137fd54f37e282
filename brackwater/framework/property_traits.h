#pragma once

// JSON and inspector forms of the program's property types: resource references,
// enumerations, durations, vectors, fixed arrays, tuples, sound lists, serialisable structs and
// plain structs with a key table. Readers leave the value unchanged on a null JSON value.

#include "framework/key_table.h"
#include "framework/reflective_enum.h"
#include "framework/resource_lookup.h"

#include <corvane/audio/sound.h>
#include <corvane/audio/sounds_data.h>
#include <corvane/core/archetype.h>
#include <corvane/property/property.h>
#include <corvane/property/refusal.h>
#include <corvane/property/traits.h>
#include <corvane/resource/manager.h>
#include <lintel/gui/combo.h>

#include <imgui.h>

#include <array>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace property {

namespace detail {

// Tree-node flag of a node shown open the first time.
inline constexpr int TREE_NODE_OPEN = 32;
// Combo flags: resource pickers get the filter box, enumerations none.
inline constexpr int COMBO_WITH_FILTER = 1;
inline constexpr int COMBO_PLAIN = 0;

enum class ResourceChoice { unchanged, none, key };

// The combo of every key of a resource type, "null" last. On a choice of a key, `chosen`
// holds it.
ResourceChoice resource_combo(const rtti::Type& type, const resource::IResource* current, const char* label,
                              std::string& chosen);

// The enumeration reader's range check: a clear error for a value the enumeration lacks.
void check_enumeration_value(std::uint64_t value, std::size_t count, const std::type_info& enumeration);
// A fixed array given more entries than it holds.
void check_fixed_array_size(std::size_t entries, std::size_t size);

// Index labels "0", "1", ... for element rows.
std::string index_label(std::size_t index);

template <class T>
struct is_tuple : std::false_type {};
template <class... Ts>
struct is_tuple<std::tuple<Ts...>> : std::true_type {};

// Reads JSON entries (an array's entries, an object's member values in key order) in order;
// a refusal names the entry by its index, or by its key in an object.
template <class F>
void for_each_entry(const Json::Value& value, F&& f)
{
    std::size_t index = 0;
    for (auto entry = value.begin(); entry != value.end(); ++entry, ++index) {
        const auto read = [&] { f(index, *entry); };
        if (value.isObject())
            read_at(entry.name(), read);
        else
            read_at(index, read);
    }
}

} // namespace detail

// Resource references: the key as a JSON string, null for none.
template <class T>
struct PropertyTraits<resource::Interface<T>> {
    static void from_json(const Json::Value& value, resource::Interface<T>& out)
    {
        if (value.isNull())
            return;
        std::string key;
        PropertyTraits<std::string>::from_json(value, key);
        out = resource::manager::get<T>(key);
    }

    static void to_json(Json::Value& value, const resource::Interface<T>& in)
    {
        if (!in) {
            value = Json::Value();
            return;
        }
        value = in->get_key();
        notify_resource_saved(T::TYPE.name(), in->get_key());
    }

    static bool to_gui(resource::Interface<T>& value, const char* label)
    {
        std::string chosen;
        const detail::ResourceChoice choice = detail::resource_combo(T::TYPE, value.get(), label, chosen);
        if (choice == detail::ResourceChoice::none)
            value = nullptr;
        else if (choice == detail::ResourceChoice::key)
            value = resource::manager::get<T>(chosen);
        if constexpr (std::is_same_v<T, core::Archetype>) {
            if (value)
                resource::manager::inspect_resource(*value, label);
        }
        return choice != detail::ResourceChoice::unchanged;
    }
};

// Enumerations: the value as a JSON integer; a value outside the names is a clear error.
template <reflection::ReflectiveEnumeration T>
struct PropertyTraits<T> {
    static void from_json(const Json::Value& value, T& out)
    {
        if (value.isNull())
            return;
        std::uint64_t read = 0;
        PropertyTraits<std::uint64_t>::from_json(value, read);
        detail::check_enumeration_value(read, T::count, typeid(T));
        out = T(static_cast<std::uint32_t>(read));
    }

    static void to_json(Json::Value& value, const T& in) { value = Json::UInt(in.value); }

    static bool to_gui(T& value, const char* label)
    {
        int current = static_cast<int>(value.value);
        if (!ImGui::Combo(label, &current, T::get_names(), static_cast<int>(T::count), -1, detail::COMBO_PLAIN))
            return false;
        value = T(static_cast<std::uint32_t>(current));
        return true;
    }
};

// Durations: seconds, in the engine's float form.
template <>
struct PropertyTraits<std::chrono::duration<float>> {
    static void from_json(const Json::Value& value, std::chrono::duration<float>& out);
    static void to_json(Json::Value& value, const std::chrono::duration<float>& in);
    // Labelled with the label followed by " (seconds)".
    static bool to_gui(std::chrono::duration<float>& value, const char* label);
};

// Serialisable structs with a property list of their own.
template <class T>
    requires std::derived_from<T, Serializable>
struct PropertyTraits<T> {
    static void from_json(const Json::Value& value, T& out) { out.from_json(value); }
    static void to_json(Json::Value& value, const T& in) { in.to_json(value); }
    static bool to_gui(T& value, const char* label) { return value.to_gui(label); }
};

// Plain structs with a key table: one key per field.
template <reflection::KeyTableStruct T>
struct PropertyTraits<T> {
    static void from_json(const Json::Value& value, T& out)
    {
        if (value.isNull())
            return;
        detail::expect_object(value);
        for_each_field(out, [&](const char* key, auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            detail::read_at(key, [&] { PropertyTraits<Field>::from_json(value[key], field); });
        });
    }

    static void to_json(Json::Value& value, const T& in)
    {
        for_each_field(in, [&](const char* key, const auto& field) {
            PropertyTraits<std::remove_cvref_t<decltype(field)>>::to_json(value[key], field);
        });
    }

    static bool to_gui(T& value, const char* label)
    {
        if (label && !ImGui::TreeNodeEx(label, detail::TREE_NODE_OPEN))
            return false;
        bool changed = false;
        for_each_field(value, [&](const char* key, auto& field) {
            changed |= PropertyTraits<std::remove_cvref_t<decltype(field)>>::to_gui(field, key);
        });
        if (label)
            ImGui::TreePop();
        return changed;
    }

private:
    template <class S, class F>
    static void for_each_field(S& s, F&& f)
    {
        auto fields = s.fields();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (f(T::keys()[I], std::get<I>(fields)), ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
    }
};

// Vectors: a JSON array, one entry per element.
template <class E>
struct PropertyTraits<std::vector<E>> {
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no element references to read into");

    // A JSON object reads like an array of its member values; any other value reads as empty.
    static void from_json(const Json::Value& value, std::vector<E>& out)
    {
        if (value.isNull())
            return;
        out.clear();
        out.reserve(value.size());
        detail::for_each_entry(value, [&](std::size_t, const Json::Value& entry) {
            out.emplace_back();
            PropertyTraits<E>::from_json(entry, out.back());
        });
    }

    // An empty vector writes nothing, so a new key stays null.
    static void to_json(Json::Value& value, const std::vector<E>& in)
    {
        for (const E& element : in)
            PropertyTraits<E>::to_json(value.append(Json::Value()), element);
    }

    static bool to_gui(std::vector<E>& value, const char* label)
    {
        if (label && !ImGui::TreeNodeEx(label, detail::TREE_NODE_OPEN))
            return false;
        std::uint64_t size = value.size();
        bool changed = PropertyTraits<std::uint64_t>::to_gui(size, "Size");
        if (changed)
            value.resize(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < value.size(); ++i)
            changed |= PropertyTraits<E>::to_gui(value[i], detail::index_label(i).c_str());
        if (label)
            ImGui::TreePop();
        return changed;
    }
};

// Fixed arrays: a JSON array of exactly N entries. Data with more entries than N is a fault
// of the data (the writer never makes it) and is refused with a clear error.
template <class E, std::size_t N>
struct PropertyTraits<std::array<E, N>> {
    // A null entry leaves its element unchanged but still takes its place.
    static void from_json(const Json::Value& value, std::array<E, N>& out)
    {
        if (value.isNull())
            return;
        detail::check_fixed_array_size(value.size(), N);
        detail::for_each_entry(value, [&](std::size_t i, const Json::Value& entry) {
            PropertyTraits<E>::from_json(entry, out[i]);
        });
    }

    static void to_json(Json::Value& value, const std::array<E, N>& in)
    {
        for (const E& element : in)
            PropertyTraits<E>::to_json(value.append(Json::Value()), element);
    }

    static bool to_gui(std::array<E, N>& value, const char* label)
    {
        // Sound arrays are always shown under "Sounds".
        if constexpr (std::is_same_v<E, resource::Interface<audio::Sound>>)
            label = "Sounds";
        if (label && !ImGui::TreeNodeEx(label, detail::TREE_NODE_OPEN))
            return false;
        bool changed = false;
        for (std::size_t i = 0; i < N; ++i) {
            const std::string index = detail::index_label(i);
            if constexpr (detail::is_tuple<E>::value) {
                // Each tuple gets a node of its own, its rows shown without a label.
                if (ImGui::TreeNodeEx(index.c_str(), detail::TREE_NODE_OPEN)) {
                    changed |= PropertyTraits<E>::to_gui(value[i], nullptr);
                    ImGui::TreePop();
                }
            } else {
                changed |= PropertyTraits<E>::to_gui(value[i], index.c_str());
            }
        }
        if (label)
            ImGui::TreePop();
        return changed;
    }
};

// Tuples: an object keyed by position, "0", "1", ...
template <class... Ts>
struct PropertyTraits<std::tuple<Ts...>> {
    static void from_json(const Json::Value& value, std::tuple<Ts...>& out)
    {
        if (value.isNull())
            return;
        detail::expect_object(value);
        for_each_element(out, [&](const char* key, auto& element) {
            using Element = std::remove_cvref_t<decltype(element)>;
            detail::read_at(key, [&] { PropertyTraits<Element>::from_json(value[key], element); });
        });
    }

    static void to_json(Json::Value& value, const std::tuple<Ts...>& in)
    {
        for_each_element(in, [&](const char* key, const auto& element) {
            PropertyTraits<std::remove_cvref_t<decltype(element)>>::to_json(value[key], element);
        });
    }

    // The rows stand directly, without a node or the property's label.
    static bool to_gui(std::tuple<Ts...>& value, const char*)
    {
        bool changed = false;
        for_each_element(value, [&](const char* key, auto& element) {
            changed |= PropertyTraits<std::remove_cvref_t<decltype(element)>>::to_gui(element, key);
        });
        return changed;
    }

private:
    template <class Tuple, class F>
    static void for_each_element(Tuple& tuple, F&& f)
    {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (f(detail::index_label(I).c_str(), std::get<I>(tuple)), ...);
        }(std::index_sequence_for<Ts...>{});
    }
};

// Sound lists: key "Sounds" for the list, the shared simple-sound settings beside it.
template <class List>
struct PropertyTraits<audio::SoundsData<List>> {
    static void from_json(const Json::Value& value, audio::SoundsData<List>& out)
    {
        if (value.isNull())
            return;
        detail::expect_object(value);
        detail::read_at("Sounds", [&] { PropertyTraits<List>::from_json(value["Sounds"], out.sounds); });
        detail::simple_sound_data_from_json_impl(value, out);
    }

    static void to_json(Json::Value& value, const audio::SoundsData<List>& in)
    {
        PropertyTraits<List>::to_json(value["Sounds"], in.sounds);
        detail::simple_sound_data_to_json_impl(value, in);
    }

    static bool to_gui(audio::SoundsData<List>& value, const char* label)
    {
        if (label && !ImGui::TreeNode(label))
            return false;
        bool changed = PropertyTraits<List>::to_gui(value.sounds, "Sounds");
        changed |= detail::simple_sound_data_to_gui_impl(value);
        if (label)
            ImGui::TreePop();
        return changed;
    }
};

} // namespace property
