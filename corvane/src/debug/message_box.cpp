/*
 * Shows a titled message through the installed sink, or prints it to standard error when no sink
 * is set. It returns 0 in both cases.
 */
#include <corvane/debug/message_box.h>

#include <cstdio>

namespace debug {

namespace {
MessageBoxSink& sink()
{
    static MessageBoxSink installed;
    return installed;
}
} // namespace

int message_box(const std::string& title, const std::string& text, unsigned style)
{
    if (sink())
        sink()(title, text, style);
    else
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return 0;
}

int message_box(const char* title, const char* text, unsigned style)
{
    // A null title or text becomes an empty string.
    return message_box(std::string(title ? title : ""), std::string(text ? text : ""), style);
}

void set_message_box_sink(MessageBoxSink installed)
{
    sink() = std::move(installed);
}

} // namespace debug
