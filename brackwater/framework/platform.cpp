#include "framework/platform.h"

namespace platform {

namespace {
// Stands for the program's own module; only its address matters.
const char program_module = 0;
} // namespace

ModuleHandle get_module_handle(const char* module_name)
{
    // Only the program itself is known; it has no modules of its own to load by name.
    return module_name ? nullptr : const_cast<char*>(&program_module);
}

IconHandle load_icon(ModuleHandle, int)
{
    return nullptr;
}

} // namespace platform
