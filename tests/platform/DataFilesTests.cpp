/*
 * Checks that a DataFiles rooted in a temporary directory keeps callers inside that root and
 * reports failures as FileError values. The fixture gives each test a new directory and a new
 * DataFiles on it, so tests share no files. Refusal is tried with climbing, absolute, empty and
 * NUL-bearing paths and with a symbolic link; the other tests write through DataFiles and look at
 * the outcome through it again.
 */
#include "platform/files/DataFiles.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Quillmere::Platform {
namespace {

using TestSupport::TemporaryDirectory;

class DataFilesTest : public ::testing::Test {
protected:
    // Must stay declared before files: members are initialised in declaration order, and the
    // initialiser of files calls directory.Path().
    TemporaryDirectory directory;
    DataFiles files{directory.Path()};
};

class PathConfinementTest : public DataFilesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PathConfinementTest, PathsLeavingTheDataDirectoryAreRefusedByEveryOperation) {
    const std::string path = GetParam();
    // These two are only tested for a false result, while the operations below must name
    // InvalidPath, so that a refusal cannot pass for NotFound.
    EXPECT_FALSE(files.Resolve(path));
    EXPECT_FALSE(files.Exists(path));
    EXPECT_EQ(files.Read(path).Error(), FileError::InvalidPath);
    EXPECT_EQ(files.Write(path, "x").Error(), FileError::InvalidPath);
    EXPECT_EQ(files.Append(path, "x").Error(), FileError::InvalidPath);
    EXPECT_EQ(files.Remove(path).Error(), FileError::InvalidPath);
    EXPECT_EQ(files.CreateDirectory(path).Error(), FileError::InvalidPath);
    EXPECT_EQ(files.RemoveDirectory(path).Error(), FileError::InvalidPath);
    EXPECT_EQ(files.List(path).Error(), FileError::InvalidPath);
}

// "a/../../escape" goes down one level and up two, ending beside the root. "a/.." ends at the root
// itself and is refused as well.
INSTANTIATE_TEST_SUITE_P(Paths, PathConfinementTest,
                         ::testing::Values("..", "../escape", "a/../../escape", "a/b/../../../c", "/etc/passwd",
                                           "//etc/passwd", "a/.."));

TEST_F(DataFilesTest, EmptyAndNulPathsAreRefused) {
    EXPECT_EQ(files.Write("", "x").Error(), FileError::InvalidPath);
    // The explicit length 3 keeps the NUL inside the view; built from the bare literal it would
    // stop at "a", an ordinary path.
    EXPECT_EQ(files.Write(std::string_view("a\0b", 3), "x").Error(), FileError::InvalidPath);
}

TEST_F(DataFilesTest, WriteReadAppendRemoveRoundTrip) {
    // The length is given because the bytes contain a NUL, where a plain literal would be cut.
    const std::string binary("\x89PNG\0\r\n", 7);
    // Nobody created the folder beforehand, so Write has to make missing parent directories.
    ASSERT_TRUE(files.Write("ImageAssetManager/ABC", binary));
    EXPECT_TRUE(files.Exists("ImageAssetManager/ABC"));
    EXPECT_EQ(*files.Read("ImageAssetManager/ABC"), binary);

    ASSERT_TRUE(files.Write("ImageAssetManager/ABC", "short"));
    EXPECT_EQ(*files.Read("ImageAssetManager/ABC"), "short"); // replaced, not overwritten in place

    ASSERT_TRUE(files.Append("log.jsonl", "one\n"));
    ASSERT_TRUE(files.Append("log.jsonl", "two\n"));
    EXPECT_EQ(*files.Read("log.jsonl"), "one\ntwo\n");

    EXPECT_TRUE(files.Remove("log.jsonl"));
    EXPECT_EQ(files.Remove("log.jsonl").Error(), FileError::NotFound);
    EXPECT_EQ(files.Read("log.jsonl").Error(), FileError::NotFound);
}

TEST_F(DataFilesTest, SingleDotSegmentsAreHarmless) {
    ASSERT_TRUE(files.Write("./a/./c.txt", "x"));
    EXPECT_EQ(*files.Read("a/c.txt"), "x");
}

TEST_F(DataFilesTest, DirectoriesAreListedAndRemovedWithTheirContent) {
    ASSERT_TRUE(files.CreateDirectory("cache/deep"));
    ASSERT_TRUE(files.Write("cache/b", "2"));
    ASSERT_TRUE(files.Write("cache/a", "1"));
    // "b" was written first, yet "a" leads: names come back sorted, files and directories
    // together, without what lies inside "deep".
    EXPECT_EQ(*files.List("cache"), (std::vector<std::string>{"a", "b", "deep"}));
    // The empty path, which Write refuses, stands for the root here.
    EXPECT_EQ(*files.List(""), (std::vector<std::string>{"cache"}));
    EXPECT_EQ(files.Remove("cache").Error(), FileError::InvalidPath); // a directory is not a file
    EXPECT_TRUE(files.RemoveDirectory("cache"));
    EXPECT_FALSE(files.Exists("cache"));
    EXPECT_EQ(files.RemoveDirectory("cache").Error(), FileError::NotFound);
    EXPECT_EQ(files.List("cache").Error(), FileError::NotFound);
}

TEST_F(DataFilesTest, TheDataDirectoryItselfCannotBeRemoved) {
    EXPECT_EQ(files.RemoveDirectory(".").Error(), FileError::InvalidPath);
    EXPECT_TRUE(std::filesystem::exists(directory.Path()));
}

TEST_F(DataFilesTest, SymbolicLinkLeadingOutIsRefusedButOneInsideWorks) {
    TemporaryDirectory outside;
    std::ofstream(outside.Path() / "secret") << "keep out";
    // The path used below contains no "..", so the escape shows only once the link is followed.
    std::filesystem::create_directory_symlink(outside.Path(), directory.Path() / "link-out");
    EXPECT_EQ(files.Read("link-out/secret").Error(), FileError::InvalidPath);

    ASSERT_TRUE(files.Write("real/file", "inside"));
    std::filesystem::create_directory_symlink(directory.Path() / "real", directory.Path() / "link-in");
    EXPECT_EQ(*files.Read("link-in/file"), "inside");
}

} // namespace
} // namespace Quillmere::Platform
