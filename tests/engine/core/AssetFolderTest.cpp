/*
 * Checks how AssetFolder chooses the folder with the game's data, using a scratch tree that
 * imitates a build, several installs and folders without data. StartFor turns paths within that
 * tree into the Start that Find works from. The result keeps the chosen folder, the reason and
 * whether the data is there apart, because a place can be chosen and still be empty; Explain then
 * words the failure. The last test asks the same of the running program itself.
 */
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/AssetFolder.h"
#include "support/BrowserBuild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Reason = AssetFolder::Reason;

// A scratch tree with a build tree and its source assets, an install in a prefix, and an install whose
// data was removed.
class AssetFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // With the test's name: the wasm suites' processes under node all have the process id 42.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::path(testing::TempDir()) / ("asset-folder-" + std::to_string(getpid()) + "-" + test);
        // Clears what an aborted run may have left under the same name. An old link would make the
        // link creation below fail, and an old marker file could put data where a test expects
        // none.
        fs::remove_all(root_);
        // Only the three folders made through Data count as holding the game's data. The bare
        // install, nodata and build-other get none, and no program file is created anywhere.
        Data(root_ / "src/assets");
        fs::create_directories(root_ / "src/build/app");
        Data(root_ / "usr/share/ropeshot");
        fs::create_directories(root_ / "usr/bin");
        Data(root_ / "games/share/games/ropeshot");
        fs::create_directories(root_ / "bare/bin");
        fs::create_directories(root_ / "src/build-other/app");
        fs::create_directories(root_ / "nodata");
        // The build tree as a path through a link: the program's own path never has links in it.
        fs::create_directory_symlink(root_ / "src/build", root_ / "build-link");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Data(const fs::path& folder) {
        fs::create_directories(folder);
        // An empty scene list will do, since Holds accepts a folder with this file in it.
        std::ofstream(folder / AssetFolder::kMarkerFile) << R"({"scenes": []})";
    }

    // Paths are relative to root_. An argument left empty stays empty in the Start and does not
    // turn into root_ itself, which would be a real folder.
    AssetFolder::Start StartFor(const std::string& executable, const std::string& environment = "") const {
        AssetFolder::Start start;
        start.environment = environment.empty() ? "" : (root_ / environment).string();
        start.executable = executable.empty() ? fs::path() : root_ / executable;
        // The build tree is given through the link but the executable by its real path, so the
        // source tree rows match only if Find resolves the link.
        start.buildTree = root_ / "build-link";
        start.sourceAssets = root_ / "src/assets";
        // Counted from the program's folder: usr/bin/ropeshot leads to usr/bin/../share/ropeshot,
        // that is usr/share/ropeshot.
        start.installedRelative = "../share/ropeshot";
        return start;
    }

    fs::path root_;
};

TEST_F(AssetFolderTest, ChoosesOnePlaceByWhereTheProgramIs) {
    struct Row {
        const char* name;
        std::string executable;
        std::string environment;
        std::string relative;  // the install's way from bin to its data, when not the default
        std::string folder;
        Reason reason;
        bool found;
    };
    // The order of choice is the environment, then the source tree for a program inside the build
    // tree, then the data beside an install; the compiled-in folder serves only when the program's
    // path is unknown. A chosen place without data is reported and no other is tried. The
    // build-other row fails if paths are compared as text, since its name begins with that of the
    // build tree.
    const Row rows[] = {
        {"the environment wins over the source tree", "src/build/app/ropeshot", "usr/share/ropeshot", "",
         "usr/share/ropeshot", Reason::Environment, true},
        {"the environment wins over the install", "usr/bin/ropeshot", "src/assets", "", "src/assets",
         Reason::Environment, true},
        {"an environment folder without the data is not passed over", "usr/bin/ropeshot", "nodata", "", "nodata",
         Reason::Environment, false},
        {"a program in its build tree reads the source tree", "src/build/app/ropeshot", "", "", "src/assets",
         Reason::SourceTree, true},
        {"a folder whose name starts like the build tree's is outside it", "src/build-other/app/ropeshot", "", "",
         "src/build-other/share/ropeshot", Reason::Installed, false},
        {"an installed program reads the data beside it", "usr/bin/ropeshot", "", "", "usr/share/ropeshot",
         Reason::Installed, true},
        {"an install without its data is not rescued by the source tree", "bare/bin/ropeshot", "", "",
         "bare/share/ropeshot", Reason::Installed, false},
        {"an install with other folders (bin as games, data under share/games)", "games/games/ropeshot", "",
         "../share/games/ropeshot", "games/share/games/ropeshot", Reason::Installed, true},
        {"a program that cannot tell where it is uses the compiled-in folder", "", "", "", "src/assets",
         Reason::CompiledIn, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AssetFolder::Start start = StartFor(row.executable, row.environment);
        if (!row.relative.empty()) start.installedRelative = row.relative;
        const AssetFolder::Search search = AssetFolder::Find(start);
        // Paths compare element by element, so Find must return the folder with its ".." parts
        // already worked out.
        EXPECT_EQ(search.folder, root_ / row.folder);
        EXPECT_EQ(search.reason, row.reason);
        EXPECT_EQ(search.found, row.found);
    }
}

TEST_F(AssetFolderTest, TheMessageSaysWhereItLookedAndHowToPointElsewhere) {
    // For an install the message must name both the folder that was searched and the program it
    // was derived from, and show a command that sets the variable.
    const AssetFolder::Search installed = AssetFolder::Find(StartFor("bare/bin/ropeshot"));
    ASSERT_FALSE(installed.found);
    const std::string text = installed.Explain();
    EXPECT_NE(text.find((root_ / "bare/share/ropeshot").string()), std::string::npos) << text;
    EXPECT_NE(text.find((root_ / "bare/bin/ropeshot").string()), std::string::npos) << text;
    EXPECT_NE(text.find("ROPESHOT_ASSETS=/usr/share/ropeshot ropeshot"), std::string::npos) << text;
    EXPECT_NE(text.find("build.json"), std::string::npos) << text;

    // When the variable chose the folder, the advice differs: the message names the variable as
    // the cause and suggests unsetting it.
    const AssetFolder::Search named = AssetFolder::Find(StartFor("usr/bin/ropeshot", "nodata"));
    ASSERT_FALSE(named.found);
    const std::string namedText = named.Explain();
    EXPECT_NE(namedText.find((root_ / "nodata").string() + ", named by ROPESHOT_ASSETS"), std::string::npos)
        << namedText;
    EXPECT_NE(namedText.find("unset it"), std::string::npos) << namedText;
}

TEST_F(AssetFolderTest, OnlyAFolderWithTheSceneListHoldsTheData) {
    EXPECT_TRUE(AssetFolder::Holds(root_ / "usr/share/ropeshot"));
    EXPECT_FALSE(AssetFolder::Holds(root_ / "nodata"));
    EXPECT_FALSE(AssetFolder::Holds(root_ / "missing"));
    // Creates a directory under the marker's name, so a check that the name merely exists would
    // accept it.
    fs::create_directories(root_ / "dir-marker" / AssetFolder::kMarkerFile);
    EXPECT_FALSE(AssetFolder::Holds(root_ / "dir-marker")) << "a folder in the scene list's place";
}

TEST(AssetFolder, ThisProgramIsInItsBuildTree) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("the running program is node, not the suite");
    const AssetFolder::Start start = AssetFolder::ForThisProgram();
    ASSERT_FALSE(start.executable.empty()) << "/proc/self/exe";
    // The environment field is given here instead of being copied from ForThisProgram, so a
    // variable set in the tester's shell does not decide the result. The values follow the order
    // of the fields in Start.
    const AssetFolder::Search search = AssetFolder::Find(AssetFolder::Start{"", start.executable, start.buildTree,
                                                                           start.sourceAssets, start.installedRelative});
    EXPECT_EQ(search.reason, Reason::SourceTree);
    EXPECT_TRUE(search.found) << search.folder;
}

}  // namespace
}  // namespace engine
