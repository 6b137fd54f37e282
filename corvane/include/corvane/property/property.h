#pragma once

#include <corvane/property/property_vector.h>
#include <corvane/property/refusal.h>
#include <corvane/property/traits.h>

#include <functional>
#include <memory>
#include <type_traits>

#include <imgui.h>

namespace property {

template <class T>
using Reader = std::function<void(const Json::Value&, T&)>;
template <class T>
using Writer = std::function<void(Json::Value&, const T&)>;
template <class T>
using Inspector = std::function<bool(T&, const char*)>;
// An inspector row that also sees the object the value belongs to, for a row that shows more
// than its own value (read-only state beside a check box, say).
template <class T, class C>
using OwnerInspector = std::function<bool(T&, const char*, C&)>;

// A member of type T of class C.
template <class T, class C>
class Property final : public IProperty {
public:
    Property(const char* key, T C::*member, Writer<T> writer, Reader<T> reader, Inspector<T> inspector)
        : Property(key, member, std::move(writer), std::move(reader),
                   OwnerInspector<T, C>([inspector = std::move(inspector)](T& value, const char* label, C&) {
                       return inspector(value, label);
                   }))
    {
    }
    Property(const char* key, T C::*member, Writer<T> writer, Reader<T> reader, OwnerInspector<T, C> inspector)
        : IProperty(key), mMember(member), mWriter(std::move(writer)), mReader(std::move(reader)),
          mInspector(std::move(inspector))
    {
    }

    void from_json(const Json::Value& object, Serializable& owner) const override
    {
        detail::read_at(name(), [&] { mReader(object[name()], static_cast<C&>(owner).*mMember); });
    }
    void to_json(Json::Value& object, const Serializable& owner) const override
    {
        mWriter(object[name()], static_cast<const C&>(owner).*mMember);
    }
    bool to_gui(Serializable& owner) const override
    {
        C& object = static_cast<C&>(owner);
        return mInspector(object.*mMember, name(), object);
    }

private:
    T C::*mMember;
    Writer<T> mWriter;
    Reader<T> mReader;
    OwnerInspector<T, C> mInspector;
};

// The properties of a base class of the program, written flat into the derived object.
template <class C, class B>
class BaseClass final : public IProperty {
public:
    using IProperty::IProperty;
    void from_json(const Json::Value& object, Serializable& owner) const override
    {
        B::PROPERTIES.from_json(object, owner);
    }
    void to_json(Json::Value& object, const Serializable& owner) const override
    {
        B::PROPERTIES.to_json(object, owner);
    }
    bool to_gui(Serializable& owner) const override { return B::PROPERTIES.to_gui(owner); }
};

// An engine base class that has a trait of its own, written flat into the derived object.
template <class C, class B>
class EngineBaseClass final : public IProperty {
public:
    using IProperty::IProperty;
    void from_json(const Json::Value& object, Serializable& owner) const override
    {
        PropertyTraits<B>::from_json(object, static_cast<B&>(static_cast<C&>(owner)));
    }
    void to_json(Json::Value& object, const Serializable& owner) const override
    {
        PropertyTraits<B>::to_json(object, static_cast<const B&>(static_cast<const C&>(owner)));
    }
    bool to_gui(Serializable& owner) const override
    {
        return PropertyTraits<B>::to_gui(static_cast<B&>(static_cast<C&>(owner)), nullptr);
    }
};

// A value reached through a getter and a setter instead of a member.
template <class T, class C>
class VirtualProperty final : public IProperty {
public:
    using Getter = T (C::*)() const;
    using Setter = void (C::*)(T);
    VirtualProperty(const char* key, Getter getter, Setter setter, Writer<T> writer, Reader<T> reader,
                    Inspector<T> inspector)
        : IProperty(key), mGetter(getter), mSetter(setter), mWriter(std::move(writer)), mReader(std::move(reader)),
          mInspector(std::move(inspector))
    {
    }
    void from_json(const Json::Value& object, Serializable& owner) const override
    {
        T value = (static_cast<C&>(owner).*mGetter)();
        detail::read_at(name(), [&] { mReader(object[name()], value); });
        (static_cast<C&>(owner).*mSetter)(value);
    }
    void to_json(Json::Value& object, const Serializable& owner) const override
    {
        mWriter(object[name()], (static_cast<const C&>(owner).*mGetter)());
    }
    bool to_gui(Serializable& owner) const override
    {
        T value = (static_cast<C&>(owner).*mGetter)();
        if (!mInspector(value, name()))
            return false;
        (static_cast<C&>(owner).*mSetter)(value);
        return true;
    }

private:
    Getter mGetter;
    Setter mSetter;
    Writer<T> mWriter;
    Reader<T> mReader;
    Inspector<T> mInspector;
};

// Appends a member under the key of its name; the default functions are T's traits.
template <class C, class T>
void add_property(PropertyVector& list, const char* member_name, T C::*member, Writer<T> writer = {},
                  Reader<T> reader = {}, Inspector<T> inspector = {})
{
    if (!writer)
        writer = &PropertyTraits<T>::to_json;
    if (!reader)
        reader = &PropertyTraits<T>::from_json;
    if (!inspector)
        inspector = &PropertyTraits<T>::to_gui;
    list.append(std::make_unique<Property<T, C>>(key_of(member_name), member, std::move(writer), std::move(reader),
                                                 std::move(inspector)));
}

// Appends a member whose inspector row also receives the owning object; reading and writing
// are T's traits.
template <class C, class T>
void add_property_with_owner_inspector(PropertyVector& list, const char* member_name, T C::*member,
                                       std::type_identity_t<OwnerInspector<T, C>> inspector)
{
    list.append(std::make_unique<Property<T, C>>(key_of(member_name), member, Writer<T>(&PropertyTraits<T>::to_json),
                                                 Reader<T>(&PropertyTraits<T>::from_json), std::move(inspector)));
}

// The base-class entry, always first in the owning class's list.
template <class C, class B>
void add_base_class(PropertyVector& list, const char* base_name)
{
    list.append(std::make_unique<BaseClass<C, B>>(base_name));
}

template <class C, class B>
void add_engine_base_class(PropertyVector& list, const char* base_name)
{
    list.append(std::make_unique<EngineBaseClass<C, B>>(base_name));
}

} // namespace property
