#include <corvane/audio/sound.h>
#include <corvane/graphics/animation.h>
#include <corvane/resource/manager.h>

#include <gtest/gtest.h>

#include <exception>
#include <limits>
#include <string>

namespace {

namespace manager = resource::manager;

// Sounds and animations of the same durations, each kind in its folder under one name.
class AssetDurationTest : public ::testing::Test {
protected:
    void SetUp() override { manager::load_manifest(CORVANE_TEST_FIXTURES "/resource/durations"); }
    void TearDown() override { manager::clear(); }

    static float duration(const rtti::Type& type, const std::string& key)
    {
        resource::IResource* asset = manager::detail::lookup(type, key);
        if (&type == &audio::Sound::TYPE)
            return static_cast<audio::Sound*>(asset)->duration();
        return static_cast<graphics::animation::Animation*>(asset)->duration();
    }
};

TEST_F(AssetDurationTest, DurationsThatRoundToAFiniteFloatAreTakenAndOthersRefusedNamingFileAndKey)
{
    struct Kind {
        const rtti::Type* type;
        std::string folder;
    };
    const Kind kinds[] = {{&audio::Sound::TYPE, "sounds/"}, {&graphics::animation::Animation::TYPE, "animations/"}};
    struct Case {
        const char* key;
        const char* refusal; // null when taken: as the largest float
    };
    const Case cases[] = {
        {"largest", nullptr},           // 3.4028235e38, the largest float as printed
        {"rounds_to_largest", nullptr}, // a little beyond it, short of half its last step
        {"rounds_past_largest", "\"duration\" is too large"}, // half its last step beyond it
        {"too_long", "\"duration\" is too large"},            // 1e39
        {"negative", "\"duration\" must be a number of at least 0"},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kind.folder + c.key);
            try {
                const float seconds = duration(*kind.type, c.key);
                EXPECT_EQ(c.refusal, nullptr) << "accepted";
                EXPECT_EQ(seconds, std::numeric_limits<float>::max());
            } catch (const std::exception& error) {
                if (!c.refusal) {
                    ADD_FAILURE() << error.what();
                    continue;
                }
                EXPECT_EQ(error.what(), kind.folder + c.key + ".json: " + c.refusal);
            }
        }
    }
}

} // namespace
