/*
 * Tests the resource manager in five areas: reading a data folder's manifest, listing keys per
 * resource type, loading a resource's file on its first look-up, the exact error texts for bad
 * manifests, data folders and files, and the inspector records. The manager is reached as a single
 * instance through manager::detail::impl::instance, so each fixture clears it afterwards to keep
 * entries from reaching the next test. ManagerTest reads the shared fixture folder before each
 * test. DataFolderTest builds a fresh folder under the temporary directory so it can hold links,
 * named pipes and unreadable files. Counted is a resource type of the test's own and counts its
 * reads.
 */
#include "../support/named_pipe.h"

#include <corvane/core/archetype.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/loading_screen.h>
#include <corvane/resource/manager.h>
#include <corvane/space/level.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace manager = resource::manager;

// The build must define CORVANE_TEST_FIXTURES as a string literal, which is joined with
// "/resource" at compile time.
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
    // The parsed value is discarded. A read or parse error throws before the increment, so loads
    // counts only successful loads.
    void load(const std::filesystem::path& file) override
    {
        resource::read_json_file(file);
        ++loads;
    }
};
const rtti::Type Counted::TYPE{"Counted", typeid(Counted), nullptr};

TEST_F(ManagerTest, KeysAreSortedPerTypeAndFilesReadOnFirstLookUp)
{
    // Keys are expected in sorted order. Counted has no manifest section, so it lists no keys.
    EXPECT_EQ(manager::keys(space::Level::TYPE),
              (std::vector<std::string>{"Alpha", "Garbled", "Lost", "Mid", "Zeta"}));
    EXPECT_EQ(manager::keys(core::Archetype::TYPE), std::vector<std::string>{"Thing"});
    EXPECT_TRUE(manager::keys(Counted::TYPE).empty());

    // Before any look-up, the stored entry exists but is still lazy, meaning its file has not been
    // read.
    auto& levels = manager::detail::impl::instance.resources.at(&space::Level::TYPE);
    const auto alpha = manager::detail::find(levels, "Alpha");
    ASSERT_NE(alpha, levels.end());
    EXPECT_TRUE((*alpha)->is_lazy_loaded());
    EXPECT_EQ(manager::detail::find(levels, "Beta"), levels.end());

    // The first look-up reads the file and returns the stored object itself. file() keeps the path
    // as the manifest wrote it, relative to the data folder.
    resource::IResource* found = manager::detail::lookup(space::Level::TYPE, "Alpha");
    EXPECT_EQ(found, alpha->get());
    EXPECT_FALSE(found->is_lazy_loaded());
    EXPECT_EQ(found->file(), "levels/alpha.json");
    // An unknown key, or a type with no entries, gives nullptr rather than an error.
    EXPECT_EQ(manager::detail::lookup(space::Level::TYPE, "Beta"), nullptr);
    EXPECT_EQ(manager::detail::lookup(Counted::TYPE, "Alpha"), nullptr);
}

TEST_F(ManagerTest, ALoadedResourceIsNotReadAgainAndKeysAreNeverReplaced)
{
    // Keys added out of order still list sorted.
    manager::add(Counted::TYPE, std::make_unique<Counted>("b", "levels/alpha.json"));
    manager::add(Counted::TYPE, std::make_unique<Counted>("a", "levels/zeta.json"));
    EXPECT_EQ(manager::keys(Counted::TYPE), (std::vector<std::string>{"a", "b"}));
    auto* counted = static_cast<Counted*>(manager::detail::lookup(Counted::TYPE, "b"));
    // A second look-up of a loaded resource does not read the file again, so loads stays at 1.
    manager::detail::lookup(Counted::TYPE, "b");
    EXPECT_EQ(counted->loads, 1);
    // A repeated key throws and the first object stays, even though the new one names another
    // file.
    EXPECT_THROW(manager::add(Counted::TYPE, std::make_unique<Counted>("b", "levels/zeta.json")), std::runtime_error);
    EXPECT_EQ(manager::detail::lookup(Counted::TYPE, "b"), counted);
}

TEST_F(ManagerTest, AMissingFileIsAFileSystemErrorAndMalformedContentNamesTheFile)
{
    // A file named in the manifest but absent surfaces as filesystem_error. Because
    // filesystem_error derives from std::runtime_error, the handler for it must come before the
    // runtime_error handler below.
    EXPECT_THROW(manager::detail::lookup(space::Level::TYPE, "Lost"), std::filesystem::filesystem_error);
    try {
        manager::detail::lookup(space::Level::TYPE, "Garbled");
        FAIL() << "expected an error";
    } catch (const std::filesystem::filesystem_error&) {
        FAIL() << "the file exists";
    } catch (const std::runtime_error& error) {
        // rfind(prefix, 0) == 0 is a starts-with test, since the parser's own text follows the
        // prefix.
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
        {"nul", R"(manifest.json: "levels" / "Nul": path "levels/a\u0000/../../outside.json" holds a NUL byte)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            manager::load_manifest(FIXTURES / "bad" / c.folder);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // Clearing after each case drops anything read before the error.
        manager::clear();
    }
}

TEST(ManifestTest, AWrongDataFolderIsNamedPlainly)
{
    struct Case {
        std::filesystem::path folder;
        std::string message;
    };
    // A missing folder, a regular file, and a folder without manifest.json each get their own
    // message quoting the full path.
    const Case cases[] = {
        {FIXTURES / "no_such_folder", "data folder \"" + (FIXTURES / "no_such_folder").string() + "\" is missing"},
        {FIXTURES / "manifest.json", "data folder \"" + (FIXTURES / "manifest.json").string() + "\" is not a folder"},
        {FIXTURES / "levels", "data folder \"" + (FIXTURES / "levels").string() + "\" has no manifest.json"},
    };
    for (const Case& c : cases) {
        try {
            manager::load_manifest(c.folder);
            ADD_FAILURE() << "expected an error for " << c.folder;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    manager::clear();
}

// A data folder made for one test, with files that a repository cannot hold: links and
// unreadable files.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the pid give each test and each run its own folder. remove_all first
        // clears anything an earlier run left behind.
        root = std::filesystem::path(::testing::TempDir()) /
               ("corvane_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data" / "levels");
        // outside.json lies beside data, not within it, as the target for links that lead out.
        write(root / "outside.json", R"({"objects": []})");
        write(root / "data" / "levels" / "inside.json", R"({"objects": []})");
    }
    void TearDown() override
    {
        manager::clear();
        std::error_code ignored;
        // Restores owner permissions on the file one test locks before deleting the tree. The
        // error_code overloads absorb failures, such as that file being absent in the other tests,
        // so TearDown does not throw.
        std::filesystem::permissions(root / "data" / "levels" / "locked.json", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root, ignored);
    }
    static void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    // The error of the first look-up of a level, or "loaded".
    std::string look_up(const std::string& key)
    {
        // filesystem_error is caught first and marked "gone: ", so a test can tell a missing file
        // from one that exists but cannot be read.
        try {
            manager::detail::lookup(space::Level::TYPE, key);
            return "loaded";
        } catch (const std::filesystem::filesystem_error& error) {
            return std::string("gone: ") + error.what();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    }

    std::filesystem::path root;
};

TEST_F(DataFolderTest, FilesThatCannotBeReadOrLeadOutsideSaySo)
{
    const std::filesystem::path levels = root / "data" / "levels";
    // escape.json is an absolute link out, alias.json a relative link inside levels, and up a link
    // to the root so paths through it leave the folder. loop.json points at itself, and
    // folder.json is a folder with a file's name.
    std::filesystem::create_symlink(root / "outside.json", levels / "escape.json");
    std::filesystem::create_symlink("inside.json", levels / "alias.json");
    std::filesystem::create_symlink(root, levels / "up");
    std::filesystem::create_symlink("loop.json", levels / "loop.json");
    std::filesystem::create_directory(levels / "folder.json");
    write(root / "data" / "manifest.json", R"({"levels": {
        "Escape": "levels/escape.json", "Alias": "levels/alias.json", "Up": "levels/up/outside.json",
        "Loop": "levels/loop.json", "Folder": "levels/folder.json", "Lost": "levels/lost.json"}})");
    manager::load_manifest(root / "data");

    // The message names the resolved target, so links are followed before the path is compared
    // with the data folder.
    EXPECT_EQ(look_up("Escape"),
              "levels/escape.json: leads outside the data folder, to \"" + (root / "outside.json").string() + "\"");
    EXPECT_EQ(look_up("Up"),
              "levels/up/outside.json: leads outside the data folder, to \"" + (root / "outside.json").string() + "\"");
    EXPECT_EQ(look_up("Alias"), "loaded") << "a link that stays inside is followed";
    // A self-link gives the system's own error text. Only the missing file becomes
    // filesystem_error, and every other failure here is a runtime_error beginning with the
    // manifest path.
    EXPECT_EQ(look_up("Loop"), "levels/loop.json: cannot be read: Too many levels of symbolic links");
    EXPECT_EQ(look_up("Folder"), "levels/folder.json: cannot be read: it is a folder, not a file");
    EXPECT_EQ(look_up("Lost").rfind("gone: ", 0), 0u) << "only a file that is not there is gone";
}

// A named pipe would keep a reader waiting for a writer: it is refused unopened, wherever a
// data file is read.
TEST_F(DataFolderTest, ANamedPipeInThePlaceOfAFileIsRefusedUnread)
{
    std::filesystem::create_directories(root / "data" / "archetypes");
    const test::NamedPipe level(root / "data" / "levels" / "pipe.json");
    const test::NamedPipe archetype(root / "data" / "archetypes" / "pipe.json");
    write(root / "data" / "manifest.json",
          R"({"levels": {"Pipe": "levels/pipe.json"}, "archetypes": {"Pipe": "archetypes/pipe.json"}})");
    manager::load_manifest(root / "data");
    // The level and the archetype get the same text, so both resource types go through this check.
    EXPECT_EQ(look_up("Pipe"), "levels/pipe.json: cannot be read: it is a named pipe, not a file");
    try {
        manager::detail::lookup(core::Archetype::TYPE, "Pipe");
        ADD_FAILURE() << "the archetype was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "archetypes/pipe.json: cannot be read: it is a named pipe, not a file");
    }

    // Next the manifest itself is replaced by a pipe, and load_manifest must refuse it as well.
    manager::clear();
    std::filesystem::remove(root / "data" / "manifest.json");
    const test::NamedPipe manifest(root / "data" / "manifest.json");
    try {
        manager::load_manifest(root / "data");
        ADD_FAILURE() << "the manifest was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "manifest.json: cannot be read: it is a named pipe, not a file");
    }
}

TEST_F(DataFolderTest, AFolderThatBecameALinkIsSeenWhenTheManifestIsReadAgain)
{
    write(root / "data" / "levels" / "arena.json", R"({"objects": []})");
    write(root / "data" / "manifest.json", R"({"levels": {"Arena": "levels/arena.json"}})");
    manager::load_manifest(root / "data");
    ASSERT_EQ(look_up("Arena"), "loaded");

    // After Arena is loaded, levels is moved away and replaced by a link. The second load_manifest
    // must drop the loaded entry, since the next look-up reads again and reports where the link
    // now leads.
    std::filesystem::rename(root / "data" / "levels", root / "elsewhere");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "data" / "levels");
    manager::load_manifest(root / "data");
    EXPECT_EQ(look_up("Arena"), "levels/arena.json: leads outside the data folder, to \"" +
                                    (root / "elsewhere" / "arena.json").string() + "\"");
}

TEST_F(DataFolderTest, AFileWithoutReadPermissionSaysWhy)
{
    // Permissions do not stop the superuser, so the expected error could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    write(root / "data" / "levels" / "locked.json", R"({"objects": []})");
    std::filesystem::permissions(root / "data" / "levels" / "locked.json", std::filesystem::perms::none);
    write(root / "data" / "manifest.json", R"({"levels": {"Locked": "levels/locked.json"}})");
    manager::load_manifest(root / "data");
    EXPECT_EQ(look_up("Locked"), "levels/locked.json: cannot be read: Permission denied");
}

TEST_F(DataFolderTest, JsonNestedTooDeepNamesTheFile)
{
    // 100000 levels of nesting must be reported as malformed JSON with the file named.
    write(root / "data" / "levels" / "deep.json", std::string(100000, '[') + std::string(100000, ']'));
    write(root / "data" / "manifest.json", R"({"levels": {"Deep": "levels/deep.json"}})");
    manager::load_manifest(root / "data");
    EXPECT_EQ(look_up("Deep").rfind("levels/deep.json: malformed JSON: ", 0), 0u) << look_up("Deep");
}

TEST_F(DataFolderTest, APathTooLongForTheSystemIsRefusedWithItsKey)
{
    std::string deep; // every name short, the whole too long
    while (deep.size() < 4100)
        deep += "d/";
    const std::string paths[] = {
        "levels/" + std::string(10'000'000, 'a') + ".json",
        "levels/" + std::string(256, 'b') + ".json", // one name too long
        deep + "x.json",
    };
    for (const std::string& path : paths) {
        // The paths hold only letters, dots and slashes, so they go into the JSON text without
        // escaping.
        write(root / "data" / "manifest.json", R"({"levels": {"Long": ")" + path + R"("}})");
        try {
            manager::load_manifest(root / "data");
            ADD_FAILURE() << "a path of " << path.size() << " bytes was taken";
        } catch (const std::runtime_error& error) {
            // The message shows the path's start.
            EXPECT_EQ(error.what(), R"(manifest.json: "levels" / "Long": path ")" + path.substr(0, 200) + "\"... (" +
                                        std::to_string(path.size()) + " bytes) is too long for a file name");
        }
    }
    // The longest name a file can have is taken.
    write(root / "data" / "manifest.json", R"({"levels": {"Long": "levels/)" + std::string(255, 'c') + R"("}})");
    // The file need not exist, because load_manifest checks only the path. The file is read on
    // look-up.
    EXPECT_NO_THROW(manager::load_manifest(root / "data"));
}

TEST_F(DataFolderTest, AFileNameIsShownWithItsControlCharactersEscaped)
{
    write(root / "data" / "levels" / "\x1b[2Jbad.json", "{");
    write(root / "data" / "manifest.json", R"({"levels": {"Bad": "levels/\u001b[2Jbad.json"}})");
    manager::load_manifest(root / "data");
    EXPECT_EQ(look_up("Bad").rfind(R"(levels/\u001b[2Jbad.json: malformed JSON: )", 0), 0u) << look_up("Bad");
}

TEST(LoadingScreenTest, ProgressStaysWithinZeroAndOne)
{
    // Progress starts at 0, and values outside 0 to 1 are clamped to the nearer end.
    resource::LoadingScreen screen;
    EXPECT_EQ(screen.progress(), 0.0f);
    screen.set_progress(0.25f);
    EXPECT_EQ(screen.progress(), 0.25f);
    screen.set_progress(3.0f);
    EXPECT_EQ(screen.progress(), 1.0f);
    screen.set_progress(-1.0f);
    EXPECT_EQ(screen.progress(), 0.0f);
    // The type is also registered under the name "LoadingScreen".
    EXPECT_EQ(rtti::Type::find("LoadingScreen"), &resource::LoadingScreen::TYPE);
}

TEST(InspectorRecordTest, SavedReferencesAndInspectRequestsAreRecorded)
{
    // Clearing first starts the records empty, since another test may have left some.
    manager::clear();
    notify_resource_saved("Archetype", "Thing");
    ASSERT_EQ(manager::detail::saved_resources().size(), 1u);
    EXPECT_EQ(manager::detail::saved_resources()[0].type_name, "Archetype");
    EXPECT_EQ(manager::detail::saved_resources()[0].key, "Thing");
    const core::Archetype archetype("Thing", "archetypes/thing.json");
    // Only the address of the local archetype is recorded.
    manager::detail::inspect_resource_impl(archetype);
    EXPECT_EQ(manager::detail::inspected_resource(), &archetype);
    // clear also forgets the inspected resource, and it runs while the local archetype still
    // exists.
    manager::clear();
    EXPECT_EQ(manager::detail::inspected_resource(), nullptr);
}

} // namespace
