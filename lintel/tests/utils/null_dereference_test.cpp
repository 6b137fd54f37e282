/*
 * Checks utils::null_dereference. Its message names the given type, copies and moves keep that
 * text, and it can be caught as std::exception with the same message.
 */
#include <lintel/utils/null_dereference.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(NullDereference, NamesTheExpectedTypeAndIsAStandardException)
{
    const utils::null_dereference error("Player");
    EXPECT_STREQ(error.what(), "Attempted to dereference a null pointer of type Player");

    utils::null_dereference copy = error;
    EXPECT_STREQ(copy.what(), error.what());
    utils::null_dereference moved = std::move(copy);
    EXPECT_STREQ(moved.what(), "Attempted to dereference a null pointer of type Player");

    try {
        throw utils::null_dereference("Building");
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "Attempted to dereference a null pointer of type Building");
    }
}

} // namespace
