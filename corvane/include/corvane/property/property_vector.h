#pragma once

#include <corvane/property/iproperty.h>

#include <memory>
#include <vector>

namespace property {

// The ordered properties of one class. Constant-initialised, so registrations that run
// before this object's own turn in static initialisation are kept.
class CORVANE_API PropertyVector {
public:
    using Entries = std::vector<std::unique_ptr<IProperty>>;

    constexpr PropertyVector() = default;
    ~PropertyVector();
    PropertyVector(const PropertyVector&) = delete;
    PropertyVector& operator=(const PropertyVector&) = delete;

    void append(std::unique_ptr<IProperty> entry);
    // Null until the first registration.
    const Entries* entries() const { return mEntries; }
    std::size_t size() const { return mEntries ? mEntries->size() : 0; }

    void from_json(const Json::Value& object, Serializable& owner) const;
    void to_json(Json::Value& object, const Serializable& owner) const;
    // Shows every row, even after one changed; true when any did.
    bool to_gui(Serializable& owner) const;

    // The whole-class forms: a null object reads nothing, a label opens a tree node.
    void read_object(const Json::Value& object, Serializable& owner) const;
    bool show_object(const char* label, Serializable& owner) const;

private:
    Entries* mEntries = nullptr;
};

// Runs one registration function during static initialisation.
class CORVANE_API RegisterProperty {
public:
    explicit RegisterProperty(void (*registration)()) { registration(); }
};

} // namespace property

// Declares a class's property list and its three serialisation overrides.
#define PROPERTY_DECLARE_SERIALIZABLE()                                                          \
public:                                                                                          \
    static property::PropertyVector PROPERTIES;                                                  \
    void from_json(const Json::Value& value) override { PROPERTIES.read_object(value, *this); }  \
    void to_json(Json::Value& value) const override { PROPERTIES.to_json(value, *this); }        \
    bool to_gui(const char* label = nullptr) override { return PROPERTIES.show_object(label, *this); }

#define PROPERTY_CONCAT_IMPL(a, b) a##b
#define PROPERTY_CONCAT(a, b) PROPERTY_CONCAT_IMPL(a, b)
// Defines a class's list and registers its properties in order:
// PROPERTY_REGISTER(Bomb) { property::add(Bomb::PROPERTIES, "mFuse", &Bomb::mFuse); }
#define PROPERTY_REGISTER(Class)                                                                 \
    constinit property::PropertyVector Class::PROPERTIES;                                        \
    static void PROPERTY_CONCAT(register_properties_, __LINE__)();                               \
    static const property::RegisterProperty PROPERTY_CONCAT(property_registration_, __LINE__){  \
        &PROPERTY_CONCAT(register_properties_, __LINE__)};                                       \
    static void PROPERTY_CONCAT(register_properties_, __LINE__)()
