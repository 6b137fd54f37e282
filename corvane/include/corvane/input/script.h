#pragma once

// Input scripts drive the game the way players would, for tests and demos.
//
// A script is a text file with one command per line. Blank lines are ignored, and so is
// everything from a '#' to the end of its line. A command is:
//
//     <frame> <command> <arguments...>
//
// <frame> is the frame number (the frame loop counts from 0) at whose start the command
// applies, or "start" for commands applied as soon as the script loads, before the first
// level is created (controllers already plugged in, keys already held). Commands of one
// frame apply in file order; the file need not be sorted by frame.
//
//     key_down <key>                      the key goes down (pressed in this frame)
//     key_up <key>                        the key goes up
//     key_tap <key>                       down in this frame, up at the start of the next
//     connect <slot>                      a controller is plugged into the port (0 to 3)
//     disconnect <slot>                   the port's controller is unplugged
//     button_down <slot> <button>         a controller button goes down
//     button_up <slot> <button>           ... goes up
//     button_tap <slot> <button>          down in this frame, up at the start of the next
//     trigger <slot> left|right <value>   a trigger's pull, 0 to 1
//     stick <slot> left|right <x> <y>     a stick's tilt, each -1 to 1 (y up)
//     focus_lost                          the game window loses the keyboard focus
//     focus_gained                        ... and gets it back
//     quit                                the game quits at the end of the frame ("start
//                                         quit": before the first level is made)
//
// <key> is a Windows virtual-key code in decimal (32) or hexadecimal (0x20), or a name:
// A to Z, D0 to D9 (the digit keys), F1 to F12, SPACE, RETURN (or ENTER), ESCAPE (or
// ESC), TAB, BACK, SHIFT, CONTROL, MENU, PAUSE, CAPITAL, PRIOR, NEXT, END, HOME, LEFT,
// UP, RIGHT, DOWN, INSERT, NUMLOCK. <button> is an index 0 to 15 or a name: DPadUp,
// DPadDown, DPadLeft, DPadRight, Start, Back, LeftThumb, RightThumb, LeftShoulder,
// RightShoulder, A, B, X, Y. Names are not case-sensitive.
//
// Button, trigger and stick commands for an unplugged port are ignored, as a real
// unplugged pad sends nothing. Example:
//
//     start connect 0        # the pad is plugged in before the game starts
//     0 stick 0 left 0 1     # push forward from the first frame on
//     30 button_tap 0 A      # press A once at frame 30
//     60 key_tap SPACE
//     120 quit

#include <corvane/export.h>
#include <corvane/input/button.h>
#include <corvane/input/key.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace input::script {

// One parsed command (also what input::testing queues).
struct Command {
    enum class Kind {
        key_down,
        key_up,
        key_tap,
        connect,
        disconnect,
        button_down,
        button_up,
        button_tap,
        trigger,
        stick,
        focus_lost,
        focus_gained,
        quit,
    };
    enum class Side { left, right };

    bool at_start = false; // "start" instead of a frame number
    std::uint64_t frame = 0;
    Kind kind = Kind::quit;
    Key key{};
    unsigned slot = 0;
    Button button{};
    Side side = Side::left;
    float value = 0.0f;       // trigger pull
    glm::vec2 stick{0.0f};    // stick tilt
    std::size_t line = 0;     // 1-based line in the script

    friend bool operator==(const Command&, const Command&) = default;
};

// Parses a whole script; source names it in error messages. Throws std::runtime_error
// "<source>:<line>: <what is wrong>" at the first malformed line.
CORVANE_API std::vector<Command> parse(std::istream& in, const std::string& source);

// Replaces the running script with this file's (its "start" commands apply at once).
// Throws std::runtime_error naming the file when it cannot be read or a line is malformed;
// the running script is then left as it was.
CORVANE_API void load(const std::filesystem::path& path);
// Drops the running script.
CORVANE_API void clear();

} // namespace input::script
