#pragma once

#include <corvane/property/serializable.h>

namespace property {

// One entry of a class's property list; the owner is passed as its serializable part.
class CORVANE_API IProperty {
public:
    explicit IProperty(const char* name) : mName(name) {}
    virtual ~IProperty() = default;
    virtual void from_json(const Json::Value& object, Serializable& owner) const = 0;
    virtual void to_json(Json::Value& object, const Serializable& owner) const = 0;
    virtual bool to_gui(Serializable& owner) const = 0;

    const char* name() const { return mName; }

private:
    const char* mName;
};

// The JSON key of a member: one leading "m" is dropped, nothing else changes.
constexpr const char* key_of(const char* member_name)
{
    return member_name[0] == 'm' ? member_name + 1 : member_name;
}

} // namespace property
