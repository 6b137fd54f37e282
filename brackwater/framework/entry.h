#pragma once

namespace brackwater {

// The program's entry, shaped like the Windows one: brackets the game between the start and
// the end of the memory unit and lets the engine run it. Only the instance is used. Returns 0
// when the game ends; an exception that escapes the game is reported and thrown on.
int win_main(void* instance, void* previous_instance, char* command_line, int show);

// The icon resource of the program window.
inline constexpr int PROGRAM_ICON = 101;

} // namespace brackwater
