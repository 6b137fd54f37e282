// Arbitrary JSON read as the properties of every type that data can create (the input's first
// two bytes choose the type): a read either succeeds or throws, and what a read object writes
// must read back into a fresh one and write the same again. With MARROWICK_FUZZ_SEEDS set to a
// folder, it first writes a seed per type there.
#include <corvane/core/component.h>
#include <corvane/property/serializable.h>
#include <corvane/rtti/type.h>
#include <corvane/sm/state.h>

#include <json/reader.h>
#include <json/writer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<const rtti::Type*>& creatable_types()
{
    static const std::vector<const rtti::Type*> types = [] {
        std::vector<const rtti::Type*> found;
        rtti::Type::for_each([&](const rtti::Type& type) {
            if (type.creator() && (type.is_derived_from(core::Component::TYPE) || type.is_derived_from(SM::State::TYPE)))
                found.push_back(&type);
        });
        return found;
    }();
    return types;
}

std::unique_ptr<rtti::Base> create(const rtti::Type& type)
{
    return type.creator()->create();
}

property::Serializable& properties(rtti::Base& object)
{
    return dynamic_cast<property::Serializable&>(object);
}

[[noreturn]] void finding(const rtti::Type& type, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", type.name(), what.c_str());
    std::abort();
}

// Seeds: each type's default properties, as the type's two bytes and the JSON it writes.
void write_seeds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::vector<const rtti::Type*>& types = creatable_types();
    for (std::size_t i = 0; i < types.size(); ++i) {
        Json::Value written;
        properties(*create(*types[i])).to_json(written);
        std::ofstream seed(folder / types[i]->name(), std::ios::binary);
        seed.put(static_cast<char>(i & 0xFF)).put(static_cast<char>(i >> 8)) << written;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("MARROWICK_FUZZ_SEEDS"))
        write_seeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<const rtti::Type*>& types = creatable_types();
    if (size < 2 || types.empty())
        return 0;
    const rtti::Type& type = *types[(data[0] | (std::size_t{data[1]} << 8)) % types.size()];

    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    Json::Value value;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* text = reinterpret_cast<const char*>(data) + 2;
    try {
        if (!reader->parse(text, text + size - 2, &value, nullptr))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }

    const std::unique_ptr<rtti::Base> object = create(type);
    try {
        properties(*object).from_json(value);
    } catch (const std::exception&) {
        // Refused with an error; what was read before it stays, and must still write and read.
    }
    Json::Value written;
    properties(*object).to_json(written);

    const std::unique_ptr<rtti::Base> copy = create(type);
    try {
        properties(*copy).from_json(written);
    } catch (const std::exception& error) {
        finding(type, std::string("what it wrote does not read back: ") + error.what() + "\n" + written.toStyledString());
    }
    Json::Value again;
    properties(*copy).to_json(again);
    if (again != written)
        finding(type, "reads back differently:\n" + written.toStyledString() + "\n" + again.toStyledString());
    return 0;
}
