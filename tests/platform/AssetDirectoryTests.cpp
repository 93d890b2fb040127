/*
 * Checks how the asset folder is chosen from the path of an executable and a build-tree fallback.
 * Each fixture test lays out a small installed tree in a temporary directory, passes a made-up
 * executable path to ResolveFor and compares the path that comes back. The last test asks the
 * running process for its own path instead.
 */
#include "platform/files/AssetDirectory.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Quillmere::Platform {
namespace {

namespace fs = std::filesystem;

class AssetDirectoryTest : public ::testing::Test {
protected:
    // An installed tree: PREFIX/bin/quillmere beside PREFIX/share/quillmere.
    fs::path Install(bool withTable) {
        const fs::path prefix = directory.Path() / "usr";
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "quillmere" / "Localization");
        // An empty file is enough to stand for the executable, as the tests use its path and do
        // not run it.
        std::ofstream(prefix / "bin" / "quillmere") << "";
        // The table decides the case: without it the share folder still exists but does not count
        // as installed assets.
        if (withTable)
            std::ofstream(prefix / "share" / "quillmere" / "Localization" / "Localization.csv") << "Key,English\n";
        return prefix;
    }

    TestSupport::TemporaryDirectory directory;
    // Nothing creates this folder, so ResolveFor has to return the fallback without requiring it
    // to exist.
    const fs::path buildTree = "/source/assets";
};

TEST_F(AssetDirectoryTest, AnInstalledExecutableReadsTheAssetsBesideIt) {
    const fs::path prefix = Install(true);
    EXPECT_EQ(AssetDirectory::ResolveFor(prefix / "bin" / "quillmere", buildTree), prefix / "share" / "quillmere");
}

TEST_F(AssetDirectoryTest, TheBuildTreeServesWhenNothingIsInstalledBesideTheExecutable) {
    const fs::path withoutTable = Install(false);
    EXPECT_EQ(AssetDirectory::ResolveFor(withoutTable / "bin" / "quillmere", buildTree), buildTree);
    EXPECT_EQ(AssetDirectory::ResolveFor(directory.Path() / "build" / "app" / "quillmere", buildTree), buildTree);
    EXPECT_EQ(AssetDirectory::ResolveFor(std::nullopt, buildTree), buildTree);
}

TEST_F(AssetDirectoryTest, TheWorkingDirectoryNeverDecides) {
    // Assets in the working directory, none beside the executable.
    const fs::path elsewhere = Install(true);
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(elsewhere / "bin");
    EXPECT_EQ(AssetDirectory::ResolveFor(directory.Path() / "other" / "quillmere", buildTree), buildTree);
    // A bare file name has no folder of its own. Resolved against the working directory it would
    // find the installed tree, which is the wrong answer here.
    EXPECT_EQ(AssetDirectory::ResolveFor(fs::path("quillmere"), buildTree), buildTree);
    fs::current_path(previous);
}

TEST(RunningExecutableTest, NamesThisTestProgram) {
    const auto self = AssetDirectory::RunningExecutable();
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->is_absolute());
    EXPECT_EQ(self->filename(), "quillmere_platform_tests");
}

} // namespace
} // namespace Quillmere::Platform
