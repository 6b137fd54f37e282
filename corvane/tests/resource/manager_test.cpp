#include <corvane/core/archetype.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/loading_screen.h>
#include <corvane/resource/manager.h>
#include <corvane/space/level.h>

#include <gtest/gtest.h>

namespace {

namespace manager = resource::manager;

const std::filesystem::path FIXTURES = CORVANE_TEST_FIXTURES "/resource";

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager::load_manifest(FIXTURES); }
    void TearDown() override { manager::clear(); }
};

// Counts how often its file is read.
class Counted : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;
    int loads = 0;

protected:
    void load(const std::filesystem::path& file) override
    {
        resource::read_json_file(file);
        ++loads;
    }
};
const rtti::Type Counted::TYPE{"Counted", typeid(Counted), nullptr};

TEST_F(ManagerTest, KeysAreSortedPerTypeAndFilesReadOnFirstLookUp)
{
    EXPECT_EQ(manager::keys(space::Level::TYPE),
              (std::vector<std::string>{"Alpha", "Garbled", "Lost", "Mid", "Zeta"}));
    EXPECT_EQ(manager::keys(core::Archetype::TYPE), std::vector<std::string>{"Thing"});
    EXPECT_TRUE(manager::keys(Counted::TYPE).empty());

    auto& levels = manager::detail::impl::instance.resources.at(&space::Level::TYPE);
    const auto alpha = manager::detail::find(levels, "Alpha");
    ASSERT_NE(alpha, levels.end());
    EXPECT_TRUE((*alpha)->is_lazy_loaded());
    EXPECT_EQ(manager::detail::find(levels, "Beta"), levels.end());

    resource::IResource* found = manager::detail::lookup(space::Level::TYPE, "Alpha");
    EXPECT_EQ(found, alpha->get());
    EXPECT_FALSE(found->is_lazy_loaded());
    EXPECT_EQ(found->file(), "levels/alpha.json");
    EXPECT_EQ(manager::detail::lookup(space::Level::TYPE, "Beta"), nullptr);
    EXPECT_EQ(manager::detail::lookup(Counted::TYPE, "Alpha"), nullptr);
}

TEST_F(ManagerTest, ALoadedResourceIsNotReadAgainAndKeysAreNeverReplaced)
{
    manager::add(Counted::TYPE, std::make_unique<Counted>("b", "levels/alpha.json"));
    manager::add(Counted::TYPE, std::make_unique<Counted>("a", "levels/zeta.json"));
    EXPECT_EQ(manager::keys(Counted::TYPE), (std::vector<std::string>{"a", "b"}));
    auto* counted = static_cast<Counted*>(manager::detail::lookup(Counted::TYPE, "b"));
    manager::detail::lookup(Counted::TYPE, "b");
    EXPECT_EQ(counted->loads, 1);
    EXPECT_THROW(manager::add(Counted::TYPE, std::make_unique<Counted>("b", "levels/zeta.json")), std::runtime_error);
    EXPECT_EQ(manager::detail::lookup(Counted::TYPE, "b"), counted);
}

TEST_F(ManagerTest, AMissingFileIsAFileSystemErrorAndMalformedContentNamesTheFile)
{
    EXPECT_THROW(manager::detail::lookup(space::Level::TYPE, "Lost"), std::filesystem::filesystem_error);
    try {
        manager::detail::lookup(space::Level::TYPE, "Garbled");
        FAIL() << "expected an error";
    } catch (const std::filesystem::filesystem_error&) {
        FAIL() << "the file exists";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("levels/garbled.json: malformed JSON: ", 0), 0u) << error.what();
    }
}

TEST(ManifestTest, BadManifestsAreRefusedWithTheSectionAndKey)
{
    struct Case {
        const char* folder;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"escaping", R"(manifest.json: "levels" / "Out": path "../outside.json" escapes the data folder)"},
        {"absolute", R"(manifest.json: "levels" / "Abs": path "/etc/passwd" escapes the data folder)"},
        {"unknown_section", R"(manifest.json: unknown section "levles")"},
        {"not_a_file", R"(manifest.json: "levels" / "Num": expected a file name)"},
        {"not_an_object", R"(manifest.json: "levels": expected an object of keys and files)"},
        {"malformed", "manifest.json: malformed JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            manager::load_manifest(FIXTURES / "bad" / c.folder);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        manager::clear();
    }
    EXPECT_THROW(manager::load_manifest(FIXTURES / "no_such_folder"), std::filesystem::filesystem_error);
}

TEST(LoadingScreenTest, ProgressStaysWithinZeroAndOne)
{
    resource::LoadingScreen screen;
    EXPECT_EQ(screen.progress(), 0.0f);
    screen.set_progress(0.25f);
    EXPECT_EQ(screen.progress(), 0.25f);
    screen.set_progress(3.0f);
    EXPECT_EQ(screen.progress(), 1.0f);
    screen.set_progress(-1.0f);
    EXPECT_EQ(screen.progress(), 0.0f);
    EXPECT_EQ(rtti::Type::find("LoadingScreen"), &resource::LoadingScreen::TYPE);
}

TEST(InspectorRecordTest, SavedReferencesAndInspectRequestsAreRecorded)
{
    manager::clear();
    notify_resource_saved("Archetype", "Thing");
    ASSERT_EQ(manager::detail::saved_resources().size(), 1u);
    EXPECT_EQ(manager::detail::saved_resources()[0].type_name, "Archetype");
    EXPECT_EQ(manager::detail::saved_resources()[0].key, "Thing");
    const core::Archetype archetype("Thing", "archetypes/thing.json");
    manager::detail::inspect_resource_impl(archetype);
    EXPECT_EQ(manager::detail::inspected_resource(), &archetype);
    manager::clear();
    EXPECT_EQ(manager::detail::inspected_resource(), nullptr);
}

} // namespace
