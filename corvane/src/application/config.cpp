#include <corvane/application/config.h>

#include <corvane/property/refusal.h>
#include <corvane/resource/json_file.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace application {

namespace {

// The frame step engine.json may set: every frame is one step, so a step far outside this
// range runs the game absurdly slow or fast, and 0, infinity or a step below a float's
// precision break the clock.
constexpr double MIN_DT = 0.001;
constexpr double MAX_DT = 0.1;

// An unset or empty variable counts as absent.
const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The values accepted are named in the message: a whole number up to max, or those of expected.
std::uint64_t parse_whole_number(const char* name, const std::string& text, std::uint64_t max,
                                 const char* expected = nullptr)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max)
        throw std::runtime_error(std::string(name) + ": expected " +
                                 (expected ? expected : "a whole number up to " + std::to_string(max)) + ", got " +
                                 resource::quoted_text(text));
    return value;
}

void read_engine_file(const std::filesystem::path& file, Config& config)
{
    const Json::Value settings = resource::read_json_file(file);
    const auto fail = [](const std::string& message) { throw std::runtime_error("engine.json: " + message); };
    if (!settings.isObject())
        fail("expected an object of settings");
    for (const std::string& key : settings.getMemberNames()) {
        const Json::Value& value = settings[key];
        if (key == "first_level" || key == "loading_level") {
            if (!value.isString())
                fail("\"" + key + "\" is not a string");
            (key == "first_level" ? config.first_level : config.loading_level) = value.asString();
        } else if (key == "dt") {
            // Checked as the number written, before it narrows to a float.
            const std::string rule = "\"dt\" must be a number of seconds from 0.001 to 0.1";
            if (!value.isNumeric())
                fail(rule);
            if (!(value.asDouble() >= MIN_DT && value.asDouble() <= MAX_DT))
                fail(rule + ", got " + property::detail::number_text(value.asDouble()));
            config.dt = value.asFloat();
        } else if (key == "seed") {
            if (!value.isUInt())
                fail("\"seed\" is not a whole number up to 4294967295");
            config.seed = value.asUInt();
        } else {
            fail("unknown key " + resource::quoted_text(key));
        }
    }
}

} // namespace

Config load_config(const std::filesystem::path& data_folder)
{
    Config config;
    config.data_folder = data_folder;
    if (const char* folder = environment("MARROWICK_DATA"))
        config.data_folder = folder;
    // Without engine.json the engine runs on its defaults.
    const std::filesystem::path file = config.data_folder / "engine.json";
    if (std::filesystem::exists(file))
        read_engine_file(file, config);
    if (const char* level = environment("MARROWICK_LEVEL"))
        config.first_level = level;
    if (const char* script = environment("MARROWICK_INPUT"))
        config.input_script = script;
    if (const char* frames = environment("MARROWICK_FRAMES"))
        config.frame_limit =
            parse_whole_number("MARROWICK_FRAMES", frames, std::numeric_limits<std::uint64_t>::max());
    if (const char* seed = environment("MARROWICK_SEED"))
        config.seed = static_cast<std::uint32_t>(
            parse_whole_number("MARROWICK_SEED", seed, std::numeric_limits<std::uint32_t>::max()));
    if (const char* log = environment("MARROWICK_LOG"))
        config.log = parse_whole_number("MARROWICK_LOG", log, 1, "1 (print the log) or 0 (keep quiet)") == 1;
    return config;
}

Config& config()
{
    static Config current;
    return current;
}

} // namespace application
