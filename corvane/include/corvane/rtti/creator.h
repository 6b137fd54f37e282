#pragma once

#include <corvane/rtti/base.h>

#include <cstring>
#include <memory>
#include <new>

namespace rtti {

// Makes objects of one class from raw memory; the type record holds one by value.
class CORVANE_API Creator {
public:
    virtual ~Creator() = default;
    // Value-initialises: the memory is zeroed before the default constructor runs.
    virtual Base* construct(void* memory) const = 0;
    virtual Base* copy(void* memory, const Base& source) const = 0;
    virtual Base* move(void* memory, Base& source) const = 0;
    // Memory for one object, from the class's own operator new when it has one; deallocate gives
    // it back the same way.
    virtual void* allocate() const = 0;
    virtual void deallocate(void* memory) const = 0;

    std::unique_ptr<Base> create() const;
};

template <class T>
class TCreator final : public Creator {
public:
    Base* construct(void* memory) const override
    {
        if (!memory)
            return nullptr;
        std::memset(memory, 0, sizeof(T));
        return ::new (memory) T();
    }
    Base* copy(void* memory, const Base& source) const override
    {
        return ::new (memory) T(static_cast<const T&>(source));
    }
    Base* move(void* memory, Base& source) const override
    {
        return ::new (memory) T(std::move(static_cast<T&>(source)));
    }
    // As a new-expression and a delete of T would: the class's own operators when it has them,
    // the aligned forms for a class that wants more than the heap's usual alignment.
    void* allocate() const override
    {
        if constexpr (over_aligned) {
            if constexpr (requires { T::operator new(sizeof(T), alignment); })
                return T::operator new(sizeof(T), alignment);
            else
                return ::operator new(sizeof(T), alignment);
        } else if constexpr (requires { T::operator new(sizeof(T)); }) {
            return T::operator new(sizeof(T));
        } else {
            return ::operator new(sizeof(T));
        }
    }
    void deallocate(void* memory) const override
    {
        if constexpr (over_aligned) {
            if constexpr (requires { T::operator delete(memory, sizeof(T), alignment); })
                T::operator delete(memory, sizeof(T), alignment);
            else
                ::operator delete(memory, alignment);
        } else if constexpr (requires { T::operator delete(memory, sizeof(T)); }) {
            T::operator delete(memory, sizeof(T));
        } else {
            ::operator delete(memory);
        }
    }

private:
    static constexpr bool over_aligned = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::align_val_t alignment{alignof(T)};
};

} // namespace rtti
