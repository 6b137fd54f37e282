#pragma once

// The few operating-system services the program asks for. Windows gives them to the real
// program; here they are thin stand-ins, headless.
namespace platform {

using ModuleHandle = void*;
using IconHandle = void*;

// The handle of a loaded module, or of the program itself for a null name; null when the
// module is not loaded.
ModuleHandle get_module_handle(const char* module_name);

// The icon resource with this identifier from a module; null when there is none (always so
// headless, where the program carries no icon resources).
IconHandle load_icon(ModuleHandle module, int resource_id);

} // namespace platform
