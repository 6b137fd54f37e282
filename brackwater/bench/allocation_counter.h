#pragma once

#include <cstdint>

// Counts the program's heap allocations while counting is on (the benchmark program replaces
// the global operator new).
namespace allocation_counter {

void start();
void stop();
std::uint64_t count();

} // namespace allocation_counter
