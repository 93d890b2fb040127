/*
 * Exercises a key-value store kept in an SQLite file, for the most part by writing through one
 * Preferences object, closing it and reading through a second. The result of Open tells the cases
 * apart: a new file, an existing one, a damaged one replaced, or values held in memory only.
 * Failures are made for real, with killed or limited child processes, an exclusive lock, damaged
 * files and withdrawn permissions. The captured log shows how many warnings each failure caused. A
 * store is closed by leaving its scope or by reset, and tests that fork do so with no store open
 * in the parent.
 */
#include "engine/support/Preferences.h"

#include "engine/support/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace Quillmere::Engine {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, and the warnings and errors logged meanwhile.
class PreferencesTest : public ::testing::Test {
protected:
    // Only works out the paths; a test that needs the directory before the store is opened creates
    // it itself.
    void SetUp() override {
        // Not made yet: opening the store makes it.
        directory = scratch.Path() / "prefs";
        file = directory / Preferences::FileName;
    }
    void TearDown() override {
        // A test may have taken the rights away; without them nothing inside could be removed.
        std::error_code ignored;
        // Runs before the fixture's members are destroyed, so the rights are back by the time
        // scratch goes. The error_code form does not throw if the directory was never made.
        fs::permissions(directory, fs::perms::owner_all, ignored);
    }

    // The warnings and errors, in order.
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const TestSupport::LogLine& line : log.Entries())
            if (line.Level == Log::Level::Warning || line.Level == Log::Level::Error)
                found.push_back(line.Text);
        return found;
    }

    // Recognises files set aside by the mark in their name. The iterator throws if the directory
    // does not exist, so call this only once it has been made; the order of the results is not
    // defined.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(directory))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    TestSupport::LogCapture log;
    TestSupport::TemporaryDirectory scratch{"quillmere-prefs"};
    fs::path directory;
    fs::path file;
};

TEST_F(PreferencesTest, ValuesOfEachKindRoundTripAndSurviveReopening) {
    {
        // Closed at the end of this block, so everything read further down has come from the file.
        auto store = Preferences::Open(file);
        EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::Created);
        EXPECT_TRUE(store->SetInt("Coin", 1250));
        EXPECT_TRUE(store->SetInt("Trophy", -3));
        EXPECT_TRUE(store->SetInt("Big", std::numeric_limits<int>::max()));
        EXPECT_TRUE(store->SetFloat("IsMusicMuted", 1));
        // Would come back as 0 if floats were stored as text with a fixed number of decimals.
        EXPECT_TRUE(store->SetFloat("Tiny", 1.0e-30f));
        EXPECT_TRUE(store->SetString("Username", "Pari \xd9\xbe\xd8\xb1\xdb\x8c")); // with Persian letters
        // Quotes and SQL in a value are plain data and must come back unchanged.
        EXPECT_TRUE(store->SetString("Quote", "it's \"quoted\"; DROP TABLE prefs; --"));
        // The lengths are given because a string built from the bare literal would stop at the
        // first NUL. Key and value must both keep what follows it.
        EXPECT_TRUE(store->SetString(std::string("nul\0key", 7), std::string("a\0b", 3)));
        EXPECT_TRUE(store->SetString("Empty", ""));
    }
    auto store = Preferences::Open(file);
    EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::Opened);
    EXPECT_EQ(store->GetInt("Coin"), 1250);
    EXPECT_EQ(store->GetInt("Trophy"), -3);
    EXPECT_EQ(store->GetInt("Big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("IsMusicMuted"), 1.0f);
    EXPECT_EQ(store->GetFloat("Tiny"), 1.0e-30f);
    EXPECT_EQ(store->GetString("Username"), "Pari \xd9\xbe\xd8\xb1\xdb\x8c");
    EXPECT_EQ(store->GetString("Quote"), "it's \"quoted\"; DROP TABLE prefs; --");
    EXPECT_EQ(store->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherKindsReadAsTheDefault) {
    auto store = Preferences::Open(file);
    store->SetString("Language", "Farsi");
    store->SetInt("PlayerID", 7);
    store->SetFloat("IsSFXMuted", 0.5f);
    struct Case {
        const char* what;
        bool ok;
    };
    // The reads run while the array is being built, so they all see the values as set above,
    // before the kind of Language changes below.
    const Case cases[] = {
        {"missing int", store->GetInt("Nope", 42) == 42},
        {"missing float", store->GetFloat("Nope", 2.5f) == 2.5f},
        {"missing string", store->GetString("Nope", "1000,01,01,00,00,00") == "1000,01,01,00,00,00"},
        {"int of a text", store->GetInt("Language", -1) == -1},
        {"float of an int", store->GetFloat("PlayerID", -1) == -1},
        {"string of a float", store->GetString("IsSFXMuted", "x") == "x"},
        {"absent defaults to zero", store->GetFloat("IsMusicMuted") == 0 && store->GetInt("Coin") == 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.ok) << c.what;
    // A new kind replaces the old value.
    store->SetInt("Language", 3);
    EXPECT_EQ(store->GetInt("Language"), 3);
    // A key holds one value of one kind: once the int is set, the text is gone and the default is
    // returned.
    EXPECT_EQ(store->GetString("Language", "gone"), "gone");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllArePersisted) {
    {
        auto store = Preferences::Open(file);
        store->SetInt("SeenTutorial", 1);
        store->SetString("Email", "someone@example.org");
        store->SetInt("Coin", 5);
        EXPECT_TRUE(store->DeleteKey("Email"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store->DeleteKey("NeverThere"));
        EXPECT_FALSE(store->HasKey("Email"));
    }
    {
        auto store = Preferences::Open(file);
        EXPECT_FALSE(store->HasKey("Email"));
        EXPECT_TRUE(store->HasKey("SeenTutorial"));
        EXPECT_TRUE(store->DeleteAll());
        // Gone at once in the open store; the third Open below shows that the deletion reached the
        // file as well.
        EXPECT_FALSE(store->HasKey("Coin"));
    }
    auto store = Preferences::Open(file);
    EXPECT_FALSE(store->HasKey("SeenTutorial"));
    EXPECT_FALSE(store->HasKey("Coin"));
}

TEST_F(PreferencesTest, NaNFloatIsKept) {
    {
        auto store = Preferences::Open(file);
        store->SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("Far", std::numeric_limits<float>::infinity());
    }
    auto store = Preferences::Open(file);
    // SQLite turns a NaN bound as a number into NULL, so the store needs some other way to keep
    // it. The default is 1 so that a lost value would show, and isnan is needed because NaN does
    // not equal itself.
    EXPECT_TRUE(std::isnan(store->GetFloat("Odd", 1)));
    EXPECT_EQ(store->GetFloat("Far"), std::numeric_limits<float>::infinity());
}

TEST_F(PreferencesTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    // The child writes and kills itself with SIGKILL at once: nothing is flushed or closed after the write.
    fs::create_directories(directory);
    // The first round creates the file, and later ones open a store that has already been through
    // a kill. Each round writes different values (100, 101, 102), so what an earlier round left
    // cannot pass for the new write.
    for (int round = 0; round < 3; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test runner, or the remaining tests would run twice;
        // it ends inside this block.
        if (child == 0) {
            auto store = Preferences::Open(file);
            store->SetInt("Coin", 100 + round);
            store->SetString("Username", "round " + std::to_string(round));
            ::kill(::getpid(), SIGKILL);
            ::_exit(0); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Any other ending, such as a crash while opening or writing, fails here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Opened after the child is gone and closed at the end of the round, so no SQLite
        // connection is carried across the next fork.
        auto store = Preferences::Open(file);
        // What a kill leaves behind must not be mistaken for damage, which would give Recovered.
        EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::Opened);
        EXPECT_EQ(store->GetInt("Coin"), 100 + round);
        EXPECT_EQ(store->GetString("Username"), "round " + std::to_string(round));
    }
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideWithOneWarning) {
    struct Case {
        const char* name;
        // Puts a damaged file at the given path, inside a directory that exists and is empty.
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& path) { std::ofstream(path, std::ios::binary) << std::string(3000, '\x5a'); }},
        {"empty header of another format",
         [](const fs::path& path) { std::ofstream(path, std::ios::binary) << "PK\x03\x04 not a database"; }},
        {"store with its pages cut off",
         [](const fs::path& path) {
             {
                 // The inner block closes the store before the file is cut. Sixty values of 2000
                 // characters come to about 120,000 bytes, so the 1024 that are kept cannot hold
                 // the rows.
                 auto store = Preferences::Open(path);
                 for (int i = 0; i < 60; ++i)
                     store->SetString("key" + std::to_string(i), std::string(2000, 'v'));
             }
             // Keep the header page only: the table's pages are gone.
             fs::resize_file(path, 1024);
             std::error_code ignored;
             // SQLite can restore pages from its write-ahead log, which would undo the cut. Both
             // side files may already be gone after the close, hence the ignored error.
             fs::remove(fs::path(path.string() + "-wal"), ignored);
             fs::remove(fs::path(path.string() + "-shm"), ignored);
         }},
        {"a directory where the file should be", [](const fs::path& path) { fs::create_directories(path / "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty directory, so the one aside file counted below belongs to
        // this case.
        fs::remove_all(directory);
        fs::create_directories(directory);
        c.damage(file);
        // One case opens a store to prepare its damage, so the log is emptied after that step and
        // before the Open under test.
        log.Clear();

        auto store = Preferences::Open(file);
        EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::Recovered);
        // Recovery means a fresh file at the old path, not a fallback to memory.
        EXPECT_TRUE(store->Persistent());
        const std::vector<std::string> problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("moved it to"), std::string::npos) << problems[0];
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], store->MovedAsideTo());
        // Matters for the cut-off store, which did hold this key: no old rows are carried over
        // into the new file.
        EXPECT_FALSE(store->HasKey("key1"));

        // The new store works and lasts.
        EXPECT_TRUE(store->SetInt("Coin", 9));
        // Closes the store, so that the value below has to come from the file.
        store.reset();
        EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 9);
    }
}

TEST_F(PreferencesTest, AFullDiskLeavesTheStoreInPlaceAndTheWritesAreSavedOnceThereIsRoom) {
    fs::create_directories(directory);
    {
        // Leaves a good file with known values, closed again before the fork.
        auto store = Preferences::Open(file);
        store->SetInt("Coin", 1500);
        store->SetString("Username", "kept");
    }
    // The child cannot grow any file, as on a full disk; then space comes back.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Test assertions in the child would not reach the parent, so the child collects its failures
    // as bits and hands them over as its exit status.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With its signal ignored, a write beyond the file size limit fails with an error instead
        // of ending the process.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard = limit.rlim_max;
        // Lowers only the soft limit. The hard one stays, so the child may raise the soft limit
        // again later without special rights.
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = Preferences::Open(file);
        store->SetInt("Trophy", 75);
        // Bit 1 stands for the open result, 2 for the value read back, 4 for the pending flag and
        // 8 for the late save. An exit status of 6 would mean that the second and third checks
        // failed.
        int failures = 0;
        if (store->OpenResult() != PreferencesOpenResult::MemoryOnly)
            failures |= 1;
        if (store->GetInt("Trophy") != 75)
            failures |= 2;
        if (!store->HasPending())
            failures |= 4;
        limit.rlim_cur = hard;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child leaves through _exit, which runs no destructors, so this call alone must bring
        // the value to the file.
        if (!store->SavePending())
            failures |= 8;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);

    // Lack of space is not damage: the good file must stay where it is, with its old values.
    EXPECT_TRUE(AsideFiles().empty());
    auto store = Preferences::Open(file);
    EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::Opened);
    EXPECT_EQ(store->GetInt("Coin"), 1500);
    EXPECT_EQ(store->GetString("Username"), "kept");
    EXPECT_EQ(store->GetInt("Trophy"), 75);
}

TEST_F(PreferencesTest, ALockedStoreNeitherBlocksAWriteNorLosesIt) {
    auto store = Preferences::Open(file);
    ASSERT_TRUE(store->SetInt("Coin", 1));
    // A second connection plays the part of another program. BEGIN EXCLUSIVE takes the lock at
    // once, not at the first write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto before = std::chrono::steady_clock::now();
    // False says that the value has not reached the file yet; the store still holds it, as the
    // read below shows.
    EXPECT_FALSE(store->SetInt("Coin", 2));
    EXPECT_FALSE(store->SetString("Username", "later"));
    // Far below the two seconds a store that waits for the lock would take.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(store->GetInt("Coin"), 2);
    EXPECT_TRUE(store->HasPending());
    EXPECT_EQ(Problems().size(), 1u) << "one warning for the whole failing streak";

    // The other connection changed nothing, so this merely releases the lock.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->SavePending());
    // Closes the store, so that the values below prove the pending writes were saved.
    store.reset();
    auto reopened = Preferences::Open(file);
    EXPECT_EQ(reopened->GetInt("Coin"), 2);
    EXPECT_EQ(reopened->GetString("Username"), "later");
}

TEST_F(PreferencesTest, UnusableDirectoryKeepsValuesInMemory) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    fs::create_directories(directory);
    // Reading and entering stay allowed but creating files does not. TearDown restores the rights.
    fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
    auto store = Preferences::Open(file);
    EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::MemoryOnly);
    // Returns true although nothing reaches the disk, unlike the false of a store held up by a
    // lock.
    EXPECT_TRUE(store->SetInt("Coin", 3));
    EXPECT_EQ(store->GetInt("Coin"), 3);
    EXPECT_FALSE(Problems().empty());
}

TEST_F(PreferencesTest, AFileInPlaceOfTheDirectoryKeepsValuesInMemory) {
    fs::create_directories(directory);
    std::ofstream(directory / "blocker") << "a file, not a folder";
    // The path leads through a regular file, so the directory it asks for cannot be made.
    auto store = Preferences::Open(directory / "blocker" / Preferences::FileName);
    EXPECT_EQ(store->OpenResult(), PreferencesOpenResult::MemoryOnly);
    EXPECT_FALSE(store->Persistent());
    EXPECT_TRUE(store->SetString("Username", "kept"));
    EXPECT_EQ(store->GetString("Username"), "kept");
    // The obstacle is someone else's file and must be left alone, not moved aside as a damaged
    // store would be.
    EXPECT_TRUE(fs::is_regular_file(directory / "blocker"));
    EXPECT_EQ(Problems().size(), 1u);
}

TEST_F(PreferencesTest, SharedStoreIsInMemoryUntilOpened) {
    // The shared store belongs to the whole process, so whatever an earlier test left open is
    // dropped first.
    Preferences::CloseShared();
    Preferences::Shared().SetInt("Coin", 1);
    EXPECT_FALSE(Preferences::Shared().Persistent());
    EXPECT_EQ(Preferences::OpenShared(directory), PreferencesOpenResult::Created);
    // Opening the file does not carry over what was set in memory before.
    EXPECT_FALSE(Preferences::Shared().HasKey("Coin"));
    Preferences::Shared().SetInt("Coin", 2);
    // Opening again while it is open is allowed, and finds the file with the value just set.
    EXPECT_EQ(Preferences::OpenShared(directory), PreferencesOpenResult::Opened);
    EXPECT_EQ(Preferences::Shared().GetInt("Coin"), 2);
    // Lets go of the file before the fixture's directory goes, and leaves later tests without an
    // open store.
    Preferences::CloseShared();
}

} // namespace
} // namespace Quillmere::Engine
