#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reflection {

// The names of an enumeration's values or the keys of a struct's fields, split from one
// literal such as "red, blue, green": each item runs up to the next comma, and the comma and
// the one blank after it are skipped. Each name is its own zero-terminated string.
class NameTable {
public:
    explicit NameTable(std::string_view literal);

    std::size_t size() const { return mPointers.size(); }
    const char* operator[](std::size_t index) const { return mPointers[index]; }
    // The names as one array, the form ImGui's combo takes.
    const char* const* data() const { return mPointers.data(); }

private:
    std::vector<std::string> mNames;
    std::vector<const char*> mPointers;
};

// How many items the literal splits into; lets a table's size be checked at compile time.
constexpr std::size_t count_items(std::string_view literal)
{
    std::size_t count = 1;
    for (char c : literal)
        if (c == ',')
            ++count;
    return count;
}

} // namespace reflection
