/*
 * Tests brackwater::run_protected. Each kind of thrown value raises exactly one message box, with
 * its own title and text and style 16, and then reaches the caller unchanged. run_and_catch
 * catches what comes back and records its type and text, so the table can check both the box and
 * the rethrow. A region that returns normally shows nothing.
 */
#include "tests/support/message_box_capture.h"

#include "framework/top_level_errors.h"

#include <corvane/audio/exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

// A standard exception whose text is empty, and one whose text is null.
struct EmptyTextError : std::exception {
    // Empty and null texts both get the box's "Unknown exception" fallback, while the rethrown
    // exception keeps its own what().
    const char* what() const noexcept override { return ""; }
};
struct NullTextError : std::exception {
    const char* what() const noexcept override { return nullptr; }
};

// Caught again by pointer comparison, which proves the same pointer came back rather than a copy
// of its text.
const char* const THROWN_TEXT = "out of acorns";

// What reached the caller after the box: its type and, where it has one, its text.
struct Rethrown {
    std::string type;
    std::string text;
};

Rethrown run_and_catch(const std::function<void()>& thrower)
{
    try {
        brackwater::run_protected(thrower);
    } catch (const audio::FmodError& error) {
        return {"audio::FmodError", error.what()};
    } catch (const std::exception& error) {
        // A null what() is replaced by "(null)", so no std::string is built from a null pointer.
        return {typeid(error).name(), error.what() ? error.what() : "(null)"};
    } catch (const char* text) {
        return {"const char*", text == THROWN_TEXT ? "the same pointer" : text ? text : "(null)"};
    } catch (int value) {
        return {"int", std::to_string(value)};
    }
    // Reached only when run_protected didn't throw.
    return {"nothing", ""};
}

TEST(TopLevelErrors, EachKindIsShownOnceThenThrownOnUnchanged)
{
    struct Case {
        const char* kind;
        std::function<void()> thrower;
        const char* title;
        std::string text;
        Rethrown rethrown;
    };
    const Case cases[] = {
        {"FmodError", [] { throw audio::FmodError(36, "bank missing"); }, "audio::FmodError caught!",
         "Message: \"bank missing\"", {"audio::FmodError", "bank missing"}},
        {"audio Exception", [] { throw audio::Exception("no device"); }, "audio::Exception caught!",
         "Message: \"no device\"", {typeid(audio::Exception).name(), "no device"}},
        {"runtime_error", [] { throw std::runtime_error("bad level"); }, "std::exception caught!",
         "Message: \"bad level\"", {typeid(std::runtime_error).name(), "bad level"}},
        {"plain std::exception", [] { throw std::exception(); }, "std::exception caught!",
         "Message: \"std::exception\"", {typeid(std::exception).name(), "std::exception"}},
        {"empty text", [] { throw EmptyTextError(); }, "std::exception caught!", "Message: \"Unknown exception\"",
         {typeid(EmptyTextError).name(), ""}},
        {"null text", [] { throw NullTextError(); }, "std::exception caught!", "Message: \"Unknown exception\"",
         {typeid(NullTextError).name(), "(null)"}},
        {"const char*", [] { throw THROWN_TEXT; }, "const char * exception caught",
         "Whoever threw this will be expelled from the team:\n\"out of acorns\"", {"const char*", "the same pointer"}},
        {"null const char*", [] { throw static_cast<const char*>(nullptr); }, "const char * exception caught",
         "Whoever threw this will be expelled from the team:\n\"{ null string }\"", {"const char*", "(null)"}},
        {"int", [] { throw 42; }, "unknown exception caught!", "This should be fixed as soon as possible",
         {"int", "42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh capture for each case, so the box count starts at zero.
        test::MessageBoxCapture capture;
        const Rethrown rethrown = run_and_catch(c.thrower);
        ASSERT_EQ(capture.boxes.size(), 1u);
        EXPECT_EQ(capture.boxes[0].title, c.title);
        EXPECT_EQ(capture.boxes[0].text, c.text);
        // Every kind uses the same style value.
        EXPECT_EQ(capture.boxes[0].style, 16u);
        EXPECT_EQ(rethrown.type, c.rethrown.type);
        EXPECT_EQ(rethrown.text, c.rethrown.text);
    }
}

TEST(TopLevelErrors, ARegionThatEndsNormallyShowsNothing)
{
    test::MessageBoxCapture capture;
    bool ran = false;
    // The callable still runs, and no box is recorded.
    brackwater::run_protected([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(capture.boxes.empty());
}

} // namespace
