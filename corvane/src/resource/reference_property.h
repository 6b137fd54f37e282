#pragma once

// Reading, writing and showing the engine components' resource references. Private to the
// engine: the program keeps its own traits for resource::Interface<T>.

#include <corvane/property/property.h>
#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

#include <json/value.h>

#include <memory>

namespace resource::detail {

// The key as a JSON string, null for none. A null value leaves the reference unchanged; a key
// the manager does not know reads as none; a key whose file is gone shows "Resource not
// found", is dropped from the manager and reads as none.
IResource* read_resource_key(const Json::Value& value, const rtti::Type& type, IResource* current);
void write_resource_key(Json::Value& value, const rtti::Type& type, const IResource* resource);
// A combo of the type's keys and "null"; true when the choice changed.
bool show_resource_keys(const char* label, const rtti::Type& type, IResource*& resource);

template <class T>
void read_reference(const Json::Value& value, Interface<T>& reference)
{
    reference = Interface<T>(static_cast<T*>(read_resource_key(value, T::TYPE, reference.get())));
}

template <class T>
void write_reference(Json::Value& value, const Interface<T>& reference)
{
    write_resource_key(value, T::TYPE, reference.get());
}

template <class T>
bool show_reference(Interface<T>& reference, const char* label)
{
    IResource* resource = reference.get();
    if (!show_resource_keys(label, T::TYPE, resource))
        return false;
    reference = Interface<T>(static_cast<T*>(resource));
    return true;
}

// Registers a reference member with the functions above.
template <class C, class T>
void add_reference_property(property::PropertyVector& list, const char* member_name, Interface<T> C::*member)
{
    // Built directly: the generic add_property would also name the program's traits.
    list.append(std::make_unique<property::Property<Interface<T>, C>>(
        property::key_of(member_name), member, &write_reference<T>, &read_reference<T>, &show_reference<T>));
}

} // namespace resource::detail
