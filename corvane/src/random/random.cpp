#include <corvane/random/random.h>

#include <algorithm>
#include <limits>
#include <utility>

inline namespace corvane_random_scope {
namespace random {

namespace {

std::uint64_t draw_64(std::mt19937& generator)
{
    const std::uint64_t high = generator();
    return (high << 32) | generator();
}

// Uniform in [0, span] by rejection, so no value is favoured and the twister's output fully
// decides the result (std::uniform_int_distribution differs between library versions).
std::uint64_t draw_up_to(std::uint64_t span)
{
    std::mt19937& generator = get_generator();
    if (span <= std::numeric_limits<std::uint32_t>::max()) {
        const std::uint64_t range = span + 1;
        const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % range;
        std::uint64_t value = generator();
        while (value >= limit)
            value = generator();
        return value % range;
    }
    if (span == std::numeric_limits<std::uint64_t>::max())
        return draw_64(generator);
    const std::uint64_t range = span + 1;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                (std::numeric_limits<std::uint64_t>::max() % range + 1) % range;
    std::uint64_t value = draw_64(generator);
    while (value > limit)
        value = draw_64(generator);
    return value % range;
}

template <class T>
void order(T& lo, T& hi)
{
    if (hi < lo)
        std::swap(lo, hi);
}

} // namespace

int Int(int lo, int hi)
{
    order(lo, hi);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw_up_to(span)));
}

std::size_t SizeT(std::size_t lo, std::size_t hi)
{
    order(lo, hi);
    return lo + static_cast<std::size_t>(draw_up_to(hi - lo));
}

unsigned Unsigned(unsigned lo, unsigned hi)
{
    order(lo, hi);
    return lo + static_cast<unsigned>(draw_up_to(hi - lo));
}

float Float(float lo, float hi)
{
    order(lo, hi);
    // One draw over [0, 1] with both ends reachable; computed in double, then kept inside the
    // bounds in case the final rounding to float stepped out.
    const double unit = static_cast<double>(get_generator()()) / std::numeric_limits<std::uint32_t>::max();
    const auto value = static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
    return std::clamp(value, lo, hi);
}

bool Bool(float probability)
{
    // One draw over [0, 1), so probability 1 always holds and 0 never does.
    const double unit = static_cast<double>(get_generator()()) / 4294967296.0;
    return unit < probability;
}

std::mt19937& get_generator()
{
    static std::mt19937 generator; // default seed 5489 until the engine seeds it
    return generator;
}

void seed(std::uint32_t value)
{
    get_generator().seed(value);
}

} // namespace random
} // namespace corvane_random_scope
