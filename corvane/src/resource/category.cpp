/*
 * Keeps every registered category in one list. find_category scans the list for the first section
 * that matches and returns null when none does.
 */
#include <corvane/resource/category.h>

#include <vector>

namespace resource {

namespace {
std::vector<Category>& categories()
{
    static std::vector<Category> list;
    return list;
}
} // namespace

void register_category(const Category& category)
{
    categories().push_back(category);
}

// The pointer points into the vector, so it stays valid only until another category is registered.
const Category* find_category(std::string_view section)
{
    for (const Category& category : categories())
        if (section == category.section)
            return &category;
    return nullptr;
}

} // namespace resource
