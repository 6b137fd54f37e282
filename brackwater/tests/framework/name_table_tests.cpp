/*
 * Checks how a comma-separated literal becomes a table of names. NameTable splits the literal,
 * REFLECTIVE_ENUM builds an enumeration whose names come from such a table, and PROPERTY_KEY_TABLE
 * pairs a literal of keys with a struct's fields. items_of copies a table into strings so that
 * whole tables can be compared at once.
 */
#include "framework/key_table.h"
#include "framework/name_table.h"
#include "framework/reflective_enum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> items_of(const reflection::NameTable& table)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < table.size(); ++i)
        items.emplace_back(table[i]);
    return items;
}

TEST(NameTable, SplitsAtEachCommaAndSkipsOneBlankAfterIt)
{
    struct Case {
        const char* literal;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"red, blue, green, yellow, draw", {"red", "blue", "green", "yellow", "draw"}},
        {"left, right", {"left", "right"}},
        {"single", {"single"}},
        {"a,b", {"a", "b"}},
        // Only one blank is skipped; the second belongs to the name.
        {"a,  b", {"a", " b"}},
        // A trailing comma makes an empty last name.
        {"a, ", {"a", ""}},
    };
    for (const Case& c : cases) {
        const reflection::NameTable table(c.literal);
        EXPECT_EQ(items_of(table), c.items) << c.literal;
        // count_items works from the literal alone and must agree with what the table actually
        // split: "a, " counts 2.
        EXPECT_EQ(table.size(), reflection::count_items(c.literal)) << c.literal;
    }
}

TEST(NameTable, NamesAreSeparateZeroTerminatedStringsInOneArray)
{
    const reflection::NameTable table("wood, stone, clay");
    // Each name ends at its own terminator, not at the next comma.
    const char* const* names = table.data();
    EXPECT_STREQ(names[0], "wood");
    EXPECT_STREQ(names[1], "stone");
    EXPECT_STREQ(names[2], "clay");
}

REFLECTIVE_ENUM(Fruit, apple, pear, plum);

TEST(ReflectiveEnum, ValuesNamesAndConversions)
{
    static_assert(Fruit::count == 3);
    EXPECT_EQ(items_of(Fruit::names()), (std::vector<std::string>{"apple", "pear", "plum"}));
    // Built once: every call gives the same table.
    EXPECT_EQ(&Fruit::names(), &Fruit::names());

    Fruit fruit;
    // A default-built enumeration holds its first value, apple.
    EXPECT_EQ(fruit, Fruit::apple);
    fruit = Fruit::plum;
    // value is the index into the names, so plum is 2.
    EXPECT_EQ(fruit.value, 2u);
    // The enumeration itself indexes its names table.
    EXPECT_STREQ(Fruit::names()[fruit], "plum");
    EXPECT_EQ(Fruit(1u), Fruit::pear);
    // Converts to a type that switch accepts, so the cases can use the named values.
    switch (fruit) {
    case Fruit::plum:
        break;
    default:
        ADD_FAILURE() << "a reflective enumeration switches on its value";
    }
}

struct Step {
    int time_for = 0;
    bool visible = true;
    PROPERTY_KEY_TABLE("TimeFor, Visible", time_for, visible);
};

TEST(KeyTable, KeysFollowTheLiteralAndFieldsTheirOrder)
{
    EXPECT_EQ(items_of(Step::keys()), (std::vector<std::string>{"TimeFor", "Visible"}));
    Step step;
    // fields() gives references in the literal's order, so writing through them changes the
    // members.
    std::get<0>(step.fields()) = 4;
    std::get<1>(step.fields()) = false;
    EXPECT_EQ(step.time_for, 4);
    EXPECT_FALSE(step.visible);
}

} // namespace
