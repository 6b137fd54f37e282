/*
 * Tests resource look-up through the manager against the fixture resources. CountedAsset is
 * registered by hand through add_counted; it counts its loads and can be made to throw. The tests
 * cover an unknown type or key giving null, loading on first use only, a missing file raising one
 * message box and erasing its entry, and other load errors passing on while the entry stays.
 * Message boxes are recorded by the MessageBoxCapture member instead of being shown.
 */
#include "fixture_data.h"
#include "tests/support/message_box_capture.h"

#include "framework/resource_lookup.h"

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A resource that counts its loads and can be told to fail with a plain error.
class CountedAsset : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    int loads = 0;
    // Shared by every instance; TearDown resets it so a failing test can't leave later ones
    // throwing.
    static inline bool fail_with_bad_content = false;

protected:
    void load(const std::filesystem::path& file) override
    {
        // Counted before the throw, so failed attempts count too.
        ++loads;
        if (fail_with_bad_content)
            throw std::runtime_error("bad content in " + file.string());
    }
};
const rtti::Type CountedAsset::TYPE{"CountedAsset", typeid(CountedAsset), nullptr};

class ResourceLookup : public test::FixtureResources {
protected:
    // Registered by hand: the asset's file is one of the fixtures, or a missing one.
    CountedAsset& add_counted(const std::string& key, const std::string& file)
    {
        // The manager takes ownership; the returned reference points into the object it now holds.
        auto asset = std::make_unique<CountedAsset>(key, file);
        CountedAsset& added = *asset;
        resource::manager::add(CountedAsset::TYPE, std::move(asset));
        return added;
    }
    void TearDown() override
    {
        // Reset before the base TearDown so the flag is clear whatever the base does.
        CountedAsset::fail_with_bad_content = false;
        test::FixtureResources::TearDown();
    }
    test::MessageBoxCapture capture;
};

TEST_F(ResourceLookup, UnknownTypeOrKeyIsNullWithoutAMessage)
{
    EXPECT_FALSE(resource::manager::get<CountedAsset>("Crate")) << "no list for the type";
    // Checks that a look-up for an unlisted type doesn't create an empty list as a side effect.
    EXPECT_EQ(resource::manager::detail::impl::instance.resources.count(&CountedAsset::TYPE), 0u)
        << "a look-up adds no list";
    EXPECT_FALSE(resource::manager::get<core::Archetype>("Nothing"));
    EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(ResourceLookup, LoadsOnFirstUseOnlyAndGivesTheSameResource)
{
    CountedAsset& asset = add_counted("Counted", "archetypes/Crate.json");
    // Registration alone doesn't load: the asset stays lazy until the first get.
    EXPECT_TRUE(asset.is_lazy_loaded());
    const auto first = resource::manager::get<CountedAsset>("Counted");
    const auto second = resource::manager::get<CountedAsset>("Counted");
    EXPECT_EQ(first.get(), &asset);
    EXPECT_EQ(second, first);
    // Two look-ups, one load: the second get finds the asset already loaded.
    EXPECT_EQ(asset.loads, 1);
    EXPECT_FALSE(asset.is_lazy_loaded());
    EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(ResourceLookup, AMissingFileIsReportedOnceThenTheEntryIsGone)
{
    // The fixtures list an archetype "Gone" whose file is absent, so this look-up finds the
    // missing file.
    EXPECT_FALSE(resource::manager::get<core::Archetype>("Gone"));
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].title, "Resource not found");
    EXPECT_EQ(capture.boxes[0].text,
              "File for resource with key \"Gone\" was not found. It will be erased from the resource system.");
    EXPECT_EQ(capture.boxes[0].style, 64u);

    const auto keys = resource::manager::keys(core::Archetype::TYPE);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Gone"), 0);
    EXPECT_TRUE(std::count(keys.begin(), keys.end(), "Crate")) << "the others stay";

    // The entry is erased, so the second look-up finds no key and stays silent.
    EXPECT_FALSE(resource::manager::get<core::Archetype>("Gone"));
    EXPECT_EQ(capture.boxes.size(), 1u) << "the second look-up is silent";
}

TEST_F(ResourceLookup, OtherLoadErrorsPassOnAndKeepTheEntry)
{
    add_counted("Broken", "archetypes/Crate.json");
    CountedAsset::fail_with_bad_content = true;
    // The error reaches the caller unchanged, and no box is shown.
    EXPECT_THROW(resource::manager::get<CountedAsset>("Broken"), std::runtime_error);
    EXPECT_TRUE(capture.boxes.empty());

    CountedAsset::fail_with_bad_content = false;
    // The entry survived the failure, so the load runs again and now succeeds.
    EXPECT_TRUE(resource::manager::get<CountedAsset>("Broken")) << "a later look-up tries again";
}

TEST_F(ResourceLookup, TheProgramsResourceTypesResolveThroughTheManifest)
{
    const auto crate = resource::manager::get<core::Archetype>("Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->data()["name"].asString(), "Crate");
    const auto blip = resource::manager::get<audio::Sound>("Blip");
    ASSERT_TRUE(blip);
    EXPECT_FLOAT_EQ(blip->duration(), 0.5f);
}

} // namespace
