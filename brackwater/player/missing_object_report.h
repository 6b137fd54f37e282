#pragma once

#include <string>
#include <string_view>

// A level that lacks an object the players draw on (the stamina bars and hearts of
// "HealthStaminaFeedback", the dust emitter) still plays: the player goes on without it, and
// the level designer is told once per topic in an error box, not once per player or frame.
void report_missing_object(std::string_view topic, const std::string& text);

// Message-box style of the error icon.
inline constexpr unsigned ERROR_BOX_STYLE = 16;
inline constexpr const char* MISSING_OBJECT_TITLE = "Missing scene object";

// Forgets what was reported, so the next missing object is told again (tests start clean).
void forget_missing_object_reports();
