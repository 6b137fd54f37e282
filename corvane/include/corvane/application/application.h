#pragma once

#include <corvane/application/config.h>

#include <functional>

namespace application {

namespace system {
// Reads the configuration, loads the resource manifest, seeds the random generator, opens
// the input script. The instance and icon are platform handles (unused headless).
CORVANE_API void initialize(void* instance, void* icon);
CORVANE_API void shutdown();
} // namespace system

// Loads the first level into the main space and runs frames until the game quits or the
// frame limit is reached. The callback runs once per frame.
CORVANE_API void run(const std::function<void()>& callback);

} // namespace application
