/*
 * Describes types at run time: each Type keeps its name, its std::type_info and its base, and may
 * hold a Creator in its own storage that makes objects of it. is_derived_from walks the base
 * chain, find searches every Type by name, and tidy_typeid_name demangles a typeid name.
 */
#include <corvane/rtti/type.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace rtti {

std::unique_ptr<Base> Creator::create() const
{
    void* memory = allocate();
    try {
        // If the constructor throws, the raw memory is freed before the exception goes on.
        return std::unique_ptr<Base>(construct(memory));
    } catch (...) {
        deallocate(memory);
        throw;
    }
}

Type::Type(const char* name, const std::type_info& info, const Type* base)
    : mLink(this), mName(name), mInfo(info), mBase(base)
{
}

Type::~Type()
{
    if (mHasCreator)
        std::launder(reinterpret_cast<Creator*>(&mStorage))->~Creator();
}

const Creator* Type::creator() const
{
    return mHasCreator ? std::launder(reinterpret_cast<const Creator*>(&mStorage)) : nullptr;
}

bool Type::is_derived_from(const Type& other) const
{
    for (const Type* type = this; type; type = type->mBase)
        if (type == &other)
            return true;
    return false;
}

const Type* Type::find(std::string_view name)
{
    const Type* found = nullptr;
    for_each([&](const Type& type) {
        // The first type with the name wins, and later ones with the same name are passed over.
        if (!found && name == type.mName)
            found = &type;
    });
    return found;
}

std::string tidy_typeid_name(const char* mangled)
{
    if (!mangled)
        return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    // A name the demangler cannot read comes back unchanged.
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

} // namespace rtti
