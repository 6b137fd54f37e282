#pragma once

#include <corvane/rtti/creator.h>
#include <corvane/utils/static_list.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace rtti {

// The record of one class: its name in level data, its base and how to create it.
struct CORVANE_API Type {
    template <class T>
    struct Tag {};

    // A record whose class data can create by name.
    template <class T>
    Type(const char* name, Tag<T>, const Type* base) : Type(name, typeid(T), base)
    {
        static_assert(sizeof(TCreator<T>) == sizeof(CreatorStorage));
        ::new (&mStorage) TCreator<T>();
        mHasCreator = true;
    }
    // A record without a creator (abstract classes and those data must not create).
    Type(const char* name, const std::type_info& info, const Type* base);
    ~Type();
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const char* name() const { return mName; }
    const std::type_info& info() const { return mInfo; }
    const Type* base() const { return mBase; }
    // Null when data cannot create the class.
    const Creator* creator() const;
    bool is_derived_from(const Type& other) const;

    // The record with this class name, or null.
    static const Type* find(std::string_view name);
    template <class F>
    static void for_each(F&& f)
    {
        utils::static_list<Type>::for_each(f);
    }

private:
    struct CreatorStorage {
        void* vtable;
    };

    utils::static_list<Type>::node mLink;
    const char* mName;
    const std::type_info& mInfo;
    alignas(CreatorStorage) unsigned char mStorage[sizeof(CreatorStorage)] = {};
    bool mHasCreator = false;
    const Type* mBase;
};

// Typeid names come mangled; this turns them into the readable class name.
CORVANE_API std::string tidy_typeid_name(const char* mangled);

} // namespace rtti

namespace detail {
using rtti::tidy_typeid_name;
} // namespace detail

// Declares the type record of a class and its override of rtti::Base::type.
#define RTTI_DECLARE_TYPE(Class)                                                                  \
public:                                                                                          \
    static const rtti::Type TYPE;                                                                \
    const rtti::Type& type() const override { return TYPE; }

// Defines a creatable record: RTTI_DEFINE_TYPE(Bomb, core::Component)
#define RTTI_DEFINE_TYPE(Class, BaseClass) const rtti::Type Class::TYPE{#Class, rtti::Type::Tag<Class>{}, &BaseClass::TYPE}
// Defines a record that data cannot create.
#define RTTI_DEFINE_ABSTRACT_TYPE(Class, BaseClass) const rtti::Type Class::TYPE{#Class, typeid(Class), &BaseClass::TYPE}
