// Arbitrary text through the input-script parser: each script parses or is refused with the
// parser's error naming its line, and nothing else may happen.
#include <corvane/input/script.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        input::script::parse(in, "fuzz.input");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
