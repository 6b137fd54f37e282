/*
 * Shows each topic's error box once per run: a process-wide set remembers reported topics until
 * forget_missing_object_reports empties it.
 */
#include "player/missing_object_report.h"

#include <corvane/debug/message_box.h>

#include <set>

namespace {

std::set<std::string, std::less<>>& reported_topics()
{
    static std::set<std::string, std::less<>> topics;
    return topics;
}

} // namespace

void report_missing_object(std::string_view topic, const std::string& text)
{
    // A duplicate topic fails to insert.
    if (!reported_topics().emplace(topic).second)
        return;
    debug::message_box(MISSING_OBJECT_TITLE, text, ERROR_BOX_STYLE);
}

void forget_missing_object_reports()
{
    reported_topics().clear();
}
