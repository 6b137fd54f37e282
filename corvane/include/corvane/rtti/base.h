#pragma once

#include <corvane/export.h>

namespace rtti {

struct Type;

// Root of everything that has a type record: components, states, resources.
class CORVANE_API Base {
public:
    virtual ~Base() = default;
    virtual const Type& type() const = 0;
};

} // namespace rtti
