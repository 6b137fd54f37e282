/*
 * Holds a lazily allocated list of property entries and runs the entries in the order they were
 * appended, to read from JSON, to write to JSON and to draw ImGui widgets. Every pass does nothing
 * while no entry exists.
 */
#include <corvane/property/property_vector.h>

#include <corvane/property/refusal.h>

#include <imgui.h>

namespace property {

PropertyVector::~PropertyVector()
{
    delete mEntries;
    mEntries = nullptr;
}

void PropertyVector::append(std::unique_ptr<IProperty> entry)
{
    // The first registration may run before this list's own turn in static initialisation.
    if (!mEntries)
        mEntries = new Entries;
    mEntries->push_back(std::move(entry));
}

void PropertyVector::from_json(const Json::Value& object, Serializable& owner) const
{
    if (!mEntries)
        return;
    for (const auto& entry : *mEntries)
        entry->from_json(object, owner);
}

void PropertyVector::to_json(Json::Value& object, const Serializable& owner) const
{
    if (!mEntries)
        return;
    for (const auto& entry : *mEntries)
        entry->to_json(object, owner);
}

bool PropertyVector::to_gui(Serializable& owner) const
{
    bool changed = false;
    if (!mEntries)
        return changed;
    for (const auto& entry : *mEntries)
        changed = entry->to_gui(owner) || changed;
    return changed;
}

void PropertyVector::read_object(const Json::Value& object, Serializable& owner) const
{
    // A null object leaves the owner as it was; any other non-object is refused before any entry
    // runs.
    if (object.isNull())
        return;
    detail::expect_object(object);
    from_json(object, owner);
}

bool PropertyVector::show_object(const char* label, Serializable& owner) const
{
    constexpr ImGuiTreeNodeFlags OPEN_BY_DEFAULT = 32;
    static_assert(OPEN_BY_DEFAULT == ImGuiTreeNodeFlags_DefaultOpen);
    // A collapsed node must not be popped. A null label draws the entries flat, with no node at
    // all.
    if (label && !ImGui::TreeNodeEx(label, OPEN_BY_DEFAULT))
        return false;
    const bool changed = to_gui(owner);
    if (label)
        ImGui::TreePop();
    return changed;
}

} // namespace property
