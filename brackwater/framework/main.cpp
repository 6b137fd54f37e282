#include "framework/entry.h"
#include "framework/platform.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Asks hybrid-graphics drivers to run the program on the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) std::uint32_t NvOptimusEnablement = 1;
}

int main(int argc, char** argv)
{
    // The Windows entry receives the command line without the program name.
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    constexpr int SHOW_DEFAULT = 10;
    try {
        return brackwater::win_main(platform::get_module_handle(nullptr), nullptr, command_line.data(), SHOW_DEFAULT);
    } catch (...) {
        // The error box has shown what escaped the game. Left to the runtime it would abort,
        // with a second report and perhaps a core file; the run simply failed.
        return EXIT_FAILURE;
    }
}
