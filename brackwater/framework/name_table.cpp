#include "framework/name_table.h"

namespace reflection {

NameTable::NameTable(std::string_view literal)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = literal.find(',', start);
        mNames.emplace_back(literal.substr(start, comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
        if (start < literal.size() && literal[start] == ' ')
            ++start;
    }
    // Pointers are taken only once the strings no longer move.
    mPointers.reserve(mNames.size());
    for (const std::string& name : mNames)
        mPointers.push_back(name.c_str());
}

} // namespace reflection
