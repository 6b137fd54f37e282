/*
 * Reads, writes and edits a collision group handle as a plain integer, kept within the groups of
 * the collision table.
 */
#include <corvane/collision/collision_group_handle.h>

#include <imgui.h>

#include <string>

namespace property {

void PropertyTraits<collision::CollisionGroupHandle>::from_json(const Json::Value& value,
                                                                collision::CollisionGroupHandle& out)
{
    // A null value keeps the current group.
    if (value.isNull())
        return;
    std::int64_t group = 0;
    PropertyTraits<std::int64_t>::from_json(value, group);
    // The number is read as a wide signed integer, so that negative or oversized values are
    // refused rather than wrapped. For example, -1 throws, and so does max_collision_groups
    // itself.
    if (group < 0 || group >= collision::max_collision_groups)
        Json::throwLogicError("collision group " + std::to_string(group) + " is out of range 0 to " +
                              std::to_string(collision::max_collision_groups - 1));
    out.id = static_cast<std::uint32_t>(group);
}

void PropertyTraits<collision::CollisionGroupHandle>::to_json(Json::Value& value,
                                                              const collision::CollisionGroupHandle& in)
{
    value = static_cast<Json::Int>(in.id);
}

bool PropertyTraits<collision::CollisionGroupHandle>::to_gui(collision::CollisionGroupHandle& value,
                                                             const char* label)
{
    int group = static_cast<int>(value.id);
    // Without a label a hidden ImGui id is used. The handle changes only when the slider reports
    // an edit.
    if (!ImGui::SliderInt(label ? label : "##group", &group, 0, collision::max_collision_groups - 1))
        return false;
    value.id = static_cast<std::uint32_t>(group);
    return true;
}

} // namespace property
