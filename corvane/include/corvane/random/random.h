#pragma once

#include <corvane/export.h>

#include <cstddef>
#include <cstdint>
#include <random>

// glibc declares a global function random(), so a global namespace of that name would clash.
// The inline namespace keeps `random::Int(...)` working everywhere the program writes it.
inline namespace corvane_random_scope {
namespace random {

// Draws from one 32-bit Mersenne twister. Bounds are inclusive; reversed bounds are swapped.
// The distributions are the engine's own, so a seed gives the same run on every library.
CORVANE_API int Int(int lo, int hi);
CORVANE_API std::size_t SizeT(std::size_t lo, std::size_t hi);
CORVANE_API unsigned Unsigned(unsigned lo, unsigned hi);
// Uniform in [lo, hi]; equal bounds give that value.
CORVANE_API float Float(float lo, float hi);
// True with the given probability: 0 (or less) never, 1 (or more) always.
CORVANE_API bool Bool(float probability = 0.5f);

CORVANE_API std::mt19937& get_generator();
CORVANE_API void seed(std::uint32_t value);

} // namespace random
} // namespace corvane_random_scope
