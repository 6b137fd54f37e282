/*
 * Reads an input script into Command values for replay; a script is a line-based text file of
 * timed keyboard, controller, focus and quit commands. parse strips # comments, splits each line
 * into words and passes them to parse_words. parse_words reads the frame word, checks the
 * command's argument count and parses each argument, throwing a LineError that parse turns into a
 * source:line message. load opens the file and runs start commands at once. It stores the rest,
 * stably sorted by frame, as the script that begin_frame consumes.
 */
#include <corvane/input/script.h>

#include "input_state.h"

#include <corvane/resource/json_file.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace input::script {

namespace {

using Kind = Command::Kind;
using resource::quoted_text;

// A malformed line; parse adds the source and the line number.
struct LineError {
    std::string what;
};

// Uppercases byte by byte through unsigned char, because passing a negative char to toupper is
// undefined.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

const std::map<std::string, std::uint32_t>& key_names()
{
    // Built once, on first use. ENTER and ESC are extra names for RETURN and ESCAPE. Letters, D0
    // to D9 and F1 to F12 are added by the loops below.
    static const std::map<std::string, std::uint32_t> names = [] {
        std::map<std::string, std::uint32_t> table{
            {"BACK", Key::BACK},       {"TAB", Key::TAB},         {"RETURN", Key::RETURN},   {"ENTER", Key::RETURN},
            {"SHIFT", Key::SHIFT},     {"CONTROL", Key::CONTROL}, {"MENU", Key::MENU},       {"PAUSE", Key::PAUSE},
            {"CAPITAL", Key::CAPITAL}, {"ESCAPE", Key::ESCAPE},   {"ESC", Key::ESCAPE},      {"SPACE", Key::SPACE},
            {"PRIOR", Key::PRIOR},     {"NEXT", Key::NEXT},       {"END", Key::END},         {"HOME", Key::HOME},
            {"LEFT", Key::LEFT},       {"UP", Key::UP},           {"RIGHT", Key::RIGHT},     {"DOWN", Key::DOWN},
            {"INSERT", Key::INSERT},   {"NUMLOCK", Key::NUMLOCK},
        };
        // Letter names map by offset from Key::A: "C" becomes Key::A + 2.
        for (std::uint32_t letter = 0; letter < 26; ++letter)
            table[std::string(1, static_cast<char>('A' + letter))] = Key::A + letter;
        // Appending to a prefix string; "D" + std::to_string(...) trips GCC 12's -Wrestrict.
        for (std::uint32_t digit = 0; digit < 10; ++digit)
            table[std::string("D").append(std::to_string(digit))] = Key::D0 + digit;
        for (std::uint32_t function = 1; function <= 12; ++function)
            table[std::string("F").append(std::to_string(function))] = Key::F1 + function - 1;
        return table;
    }();
    return names;
}

template <class T>
bool parse_integer(std::string_view text, T& out, int base = 10)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, out, base);
    return error == std::errc() && last == end;
}

bool parse_unsigned(std::string_view text, std::uint64_t& out)
{
    // A 0x or 0X prefix switches to hexadecimal, so "0x1B" and "27" give the same code. "0x" alone
    // goes to decimal parsing and fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parse_integer(text.substr(2), out, 16);
    return parse_integer(text, out);
}

Key parse_key(std::string_view text)
{
    std::uint64_t code = 0;
    if (parse_unsigned(text, code)) {
        // Numbers are tried before names, so a name made only of digits never reaches the table.
        // Code 0 is rejected here.
        if (code == 0 || code >= Key::count)
            throw LineError{"key code " + quoted_text(text) + " is out of range 1 to 255"};
        return Key(static_cast<std::uint32_t>(code));
    }
    const auto& names = key_names();
    // Names match whatever their case: "esc", "Esc" and "ESC" all find ESCAPE.
    if (auto it = names.find(upper(text)); it != names.end())
        return Key(it->second);
    throw LineError{"unknown key " + quoted_text(text)};
}

unsigned parse_slot(std::string_view text)
{
    std::uint64_t slot = 0;
    // Rejects anything that is not a plain decimal number, and any number at or above
    // max_controllers.
    if (!parse_integer(text, slot) || slot >= controller::max_controllers)
        throw LineError{"controller slot " + quoted_text(text) + " is not 0 to " +
                        std::to_string(controller::max_controllers - 1)};
    return static_cast<unsigned>(slot);
}

Button parse_button(std::string_view text)
{
    std::uint64_t index = 0;
    if (parse_integer(text, index)) {
        if (index >= Button::count)
            throw LineError{"button " + quoted_text(text) + " is out of range 0 to 15"};
        return Button(static_cast<std::uint32_t>(index));
    }
    const std::string wanted = upper(text);
    // Names are compared in uppercase, so "dpadup" finds DPadUp. Numbers are tried first, so both
    // 12 and "a" give button 12.
    for (std::uint32_t button = 0; button < Button::count; ++button)
        if (upper(Button::get_names()[button]) == wanted)
            return Button(button);
    throw LineError{"unknown button " + quoted_text(text)};
}

Command::Side parse_side(std::string_view text)
{
    if (text == "left")
        return Command::Side::left;
    if (text == "right")
        return Command::Side::right;
    throw LineError{"expected left or right, got " + quoted_text(text)};
}

float parse_float(std::string_view text, float low, float high, const char* what)
{
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    const auto out_of_range = [&] {
        return LineError{std::string(what) + " " + quoted_text(text) + " is out of range " +
                         std::to_string(static_cast<int>(low)) + " to " + std::to_string(static_cast<int>(high))};
    };
    if (error == std::errc::result_out_of_range && last == end) {
        // Too close to 0 for a float is as good as 0; too far from it is out of range. strtod
        // tells which, as 0 or a tiny double for the one and a huge or infinite one for the
        // other; the program keeps the "C" locale, whose decimal point from_chars reads.
        if (!(std::fabs(std::strtod(std::string(text).c_str(), nullptr)) < 1.0))
            throw out_of_range();
        // An underflow becomes 0, which then passes the range check below, since 0 lies within
        // both 0 to 1 and -1 to 1.
        value = 0.0f;
    } else if (error != std::errc() || last != end || !std::isfinite(value)) {
        // Rejects partial parses such as "0.5x", empty text, and inf or nan, which from_chars
        // accepts but isfinite refuses.
        throw LineError{std::string(what) + " " + quoted_text(text) + " is not a number"};
    }
    // Example: trigger value 1.5 parses as a number but fails here as out of range 0 to 1.
    if (value < low || value > high)
        throw out_of_range();
    return value;
}

// Pairs a command word with its kind and the exact number of words that must follow it.
struct Syntax {
    Kind kind;
    std::size_t arguments;
};

const std::map<std::string_view, Syntax>& commands()
{
    // The keys view string literals, which outlive the table; a std::string word converts to a
    // view for find.
    static const std::map<std::string_view, Syntax> table{
        {"key_down", {Kind::key_down, 1}},       {"key_up", {Kind::key_up, 1}},
        {"key_tap", {Kind::key_tap, 1}},         {"connect", {Kind::connect, 1}},
        {"disconnect", {Kind::disconnect, 1}},   {"button_down", {Kind::button_down, 2}},
        {"button_up", {Kind::button_up, 2}},     {"button_tap", {Kind::button_tap, 2}},
        {"trigger", {Kind::trigger, 3}},         {"stick", {Kind::stick, 4}},
        {"focus_lost", {Kind::focus_lost, 0}},   {"focus_gained", {Kind::focus_gained, 0}},
        {"quit", {Kind::quit, 0}},
    };
    return table;
}

// The command of a line split into words; the frame word comes first.
Command parse_words(const std::vector<std::string>& words)
{
    Command command;
    // A start command sets at_start and keeps the default frame; load applies these at once.
    if (words[0] == "start") {
        command.at_start = true;
    } else if (!parse_integer(std::string_view(words[0]), command.frame)) {
        throw LineError{"expected a frame number or \"start\", got " + quoted_text(words[0])};
    }
    if (words.size() < 2)
        throw LineError{"a command is missing after the frame"};
    const auto found = commands().find(words[1]);
    if (found == commands().end())
        throw LineError{"unknown command " + quoted_text(words[1])};
    const Syntax& syntax = found->second;
    const std::size_t given = words.size() - 2;
    // Example: "10 stick 0 left 0.5" gives 3 arguments where stick takes 4, so it fails with
    // "stick takes 4 arguments, got 3".
    if (given != syntax.arguments)
        throw LineError{words[1] + " takes " + std::to_string(syntax.arguments) + " argument" +
                        (syntax.arguments == 1 ? "" : "s") + ", got " + std::to_string(given)};

    command.kind = syntax.kind;
    // Argument i is word 2 + i, after the frame and command words; the count check above keeps
    // each index in range.
    const auto argument = [&words](std::size_t index) { return std::string_view(words[2 + index]); };
    switch (syntax.kind) {
    case Kind::key_down:
    case Kind::key_up:
    case Kind::key_tap:
        command.key = parse_key(argument(0));
        break;
    case Kind::connect:
    case Kind::disconnect:
        command.slot = parse_slot(argument(0));
        break;
    case Kind::button_down:
    case Kind::button_up:
    case Kind::button_tap:
        command.slot = parse_slot(argument(0));
        command.button = parse_button(argument(1));
        break;
    case Kind::trigger:
        command.slot = parse_slot(argument(0));
        command.side = parse_side(argument(1));
        command.value = parse_float(argument(2), 0.0f, 1.0f, "trigger value");
        break;
    case Kind::stick:
        command.slot = parse_slot(argument(0));
        command.side = parse_side(argument(1));
        command.stick.x = parse_float(argument(2), -1.0f, 1.0f, "stick x");
        command.stick.y = parse_float(argument(3), -1.0f, 1.0f, "stick y");
        break;
    case Kind::focus_lost:
    case Kind::focus_gained:
    case Kind::quit:
        break;
    }
    return command;
}

} // namespace

std::vector<Command> parse(std::istream& in, const std::string& source)
{
    std::vector<Command> result;
    std::string line;
    // Every line read is counted, including blank and comment-only lines, so error messages match
    // the file's line numbers.
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        // Everything from the first # onward is dropped, so a command cannot contain a #.
        if (const std::size_t comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        try {
            Command command = parse_words(words);
            command.line = number;
            result.push_back(command);
        } catch (const LineError& error) {
            throw std::runtime_error(source + ":" + std::to_string(number) + ": " + error.what);
        }
    }
    return result;
}

void load(const std::filesystem::path& path)
{
    // A folder opens like an empty file; it is no script.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw std::runtime_error(path.string() + ": cannot open the input script: it is a folder, not a file");
    // errno is cleared first, so a reason is reported only when this open set one; otherwise a
    // generic message is used.
    errno = 0;
    std::ifstream file(path);
    if (!file) {
        const int reason = errno;
        throw std::runtime_error(path.string() + ": cannot open the input script: " +
                                 (reason ? std::strerror(reason) : "the file cannot be opened"));
    }
    std::vector<Command> parsed = parse(file, path.string());

    std::vector<Command> at_start;
    std::vector<Command> timed;
    for (const Command& command : parsed)
        (command.at_start ? at_start : timed).push_back(command);
    // The stable sort keeps file order within a frame, so "5 key_down A" written before "5 key_up
    // A" still runs in that order.
    std::stable_sort(timed.begin(), timed.end(), [](const Command& a, const Command& b) { return a.frame < b.frame; });

    detail::State& state = detail::state();
    // Replacing the script restarts reading at its first command; start commands then apply right
    // away instead of waiting for begin_frame.
    state.script = std::move(timed);
    state.next_command = 0;
    detail::apply_commands(at_start);
}

void clear()
{
    detail::State& state = detail::state();
    // Clears only the script; queued commands, pending releases and the current key and port state
    // all stay.
    state.script.clear();
    state.next_command = 0;
}

} // namespace input::script
