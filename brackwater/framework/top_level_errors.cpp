/*
 * Runs a region of the program under one catch chain: each exception that escapes it is caught by
 * its kind, shown in an error message box whose title names that kind and whose text quotes its
 * message, and then rethrown. Only the dialog is added; the exception itself goes on as it came.
 */
#include "framework/top_level_errors.h"

#include <corvane/audio/exception.h>
#include <corvane/debug/message_box.h>

#include <exception>
#include <string>

namespace brackwater {

namespace {

// An exception without text (a null or empty what()) reads as "Unknown exception".
std::string quoted_message(const char* what)
{
    // For example, an empty what() gives the text Message: "Unknown exception".
    const std::string text = what && *what ? what : "Unknown exception";
    return "Message: \"" + text + "\"";
}

void show_error(const std::string& title, const std::string& text)
{
    debug::message_box(title, text, ERROR_BOX_STYLE);
}

} // namespace

void run_protected(const std::function<void()>& region)
{
    // The first matching clause wins: the audio errors before the standard base.
    try {
        region();
    } catch (const audio::FmodError& error) {
        show_error("audio::FmodError caught!", quoted_message(error.what()));
        // A bare throw rethrows the caught exception object itself, so outer handlers still see
        // its full type rather than the type of this clause.
        throw;
    } catch (const audio::Exception& error) {
        show_error("audio::Exception caught!", quoted_message(error.what()));
        throw;
    } catch (const std::exception& error) {
        show_error("std::exception caught!", quoted_message(error.what()));
        throw;
    } catch (const char* text) {
        // Covers a thrown string literal; a null pointer is shown as a placeholder instead of
        // being read.
        show_error("const char * exception caught",
                   std::string("Whoever threw this will be expelled from the team:\n\"") +
                       (text ? text : "{ null string }") + "\"");
        throw;
    } catch (...) {
        debug::message_box("unknown exception caught!", "This should be fixed as soon as possible", ERROR_BOX_STYLE);
        throw;
    }
}

} // namespace brackwater
