/*
 * Checks what the desktop build reports about its device: a stored identifier, the data directory,
 * and the local time zone with its offset as text. The identifier tests work on files in temporary
 * directories and compare what separate calls return. The directory and time-zone tests change
 * environment variables, which belong to the whole process, so each change is made through a
 * scoped object that undoes it before later tests run.
 */
#include "platform/device/DataDirectory.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/TimeZoneFacts.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace Quillmere::Platform {
namespace {

using TestSupport::TemporaryDirectory;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    // A null value removes the variable. The name is kept as a bare pointer and must outlive the
    // object; the callers here pass string literals.
    ScopedEnvironment(const char* variable, const char* value) : name(variable) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change to the environment.
        if (const char* old = std::getenv(variable))
            previous = old;
        if (value)
            ::setenv(variable, value, 1);
        else
            ::unsetenv(variable);
    }
    // An empty optional means that the variable did not exist, which differs from an empty value,
    // so it is removed again.
    ~ScopedEnvironment() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// Returns the first line without its line break, or an empty string if the file cannot be opened.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST(DeviceIdentifierTest, StableAcrossInstancesOnTheSameDataDirectory) {
    TemporaryDirectory directory;
    // Each temporary object is gone at the end of its statement, so the two calls share nothing
    // but the directory.
    const std::string first = DesktopDeviceInfo({directory.Path()}).UniqueIdentifier();
    const std::string second = DesktopDeviceInfo({directory.Path()}).UniqueIdentifier();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_TRUE(DeviceIdentifier::IsValid(first));
    EXPECT_EQ(ReadFile(directory.Path() / DeviceIdentifier::FileName), first);
}

TEST(DeviceIdentifierTest, DifferentDataDirectoriesGetDifferentIdentifiers) {
    TemporaryDirectory one, two;
    EXPECT_NE(DesktopDeviceInfo({one.Path()}).UniqueIdentifier(), DesktopDeviceInfo({two.Path()}).UniqueIdentifier());
}

TEST(DeviceIdentifierTest, ConfiguredIdentifierWinsAndStoresNothing) {
    TemporaryDirectory directory;
    // The second setting is a ready-made identifier. It is returned as given, and the missing file
    // below shows that it is not stored.
    DesktopDeviceInfo device({directory.Path(), std::string("bot-7")});
    EXPECT_EQ(device.UniqueIdentifier(), "bot-7");
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / DeviceIdentifier::FileName));
}

TEST(DeviceIdentifierTest, UnreadableStoredIdentifierIsReplacedOnce) {
    TemporaryDirectory directory;
    // The slashes make this text invalid, as with "a/b" in the Validity test. The second
    // LoadOrCreate must return the same replacement, which proves that it was written to disk and
    // not made anew on each call.
    std::ofstream(directory.Path() / DeviceIdentifier::FileName) << "../../etc/passwd\n";
    const std::string replaced = DeviceIdentifier::LoadOrCreate(directory.Path());
    EXPECT_TRUE(DeviceIdentifier::IsValid(replaced));
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(directory.Path()), replaced);
}

TEST(DeviceIdentifierTest, MissingDataDirectoryIsCreated) {
    TemporaryDirectory directory;
    // Neither "a" nor "b" exists yet, so two levels have to be created before the identifier can
    // be stored.
    const auto nested = directory.Path() / "a" / "b";
    const std::string identifier = DeviceIdentifier::LoadOrCreate(nested);
    EXPECT_EQ(ReadFile(nested / DeviceIdentifier::FileName), identifier);
}

TEST(DeviceIdentifierTest, Validity) {
    EXPECT_TRUE(DeviceIdentifier::IsValid("0123abcdEF-_"));
    EXPECT_FALSE(DeviceIdentifier::IsValid(""));
    EXPECT_FALSE(DeviceIdentifier::IsValid("has space"));
    EXPECT_FALSE(DeviceIdentifier::IsValid("a/b"));
    // Every character here is allowed, so it is the length of 129 that causes the refusal.
    EXPECT_FALSE(DeviceIdentifier::IsValid(std::string(129, 'a')));
}

TEST(DesktopDeviceInfoTest, ReportsTextsAndTheBuildVersion) {
    TemporaryDirectory directory;
    DesktopDeviceInfo device({directory.Path()});
    EXPECT_FALSE(device.DeviceName().empty());
    EXPECT_FALSE(device.DeviceModel().empty());
    EXPECT_NE(device.OperatingSystem().find("Linux"), std::string::npos);
    EXPECT_EQ(device.ApplicationVersion(), QUILLMERE_VERSION_STRING);
    EXPECT_EQ(device.DataDirectory(), directory.Path());
}

TEST(DesktopDeviceInfoTest, ReachabilityCanBeForcedEitherWay) {
    TemporaryDirectory directory;
    // The third setting fixes the answer, so the test does not depend on the machine's network.
    // std::nullopt leaves the identifier unconfigured.
    EXPECT_FALSE(DesktopDeviceInfo({directory.Path(), std::nullopt, false}).IsNetworkReachable());
    EXPECT_TRUE(DesktopDeviceInfo({directory.Path(), std::nullopt, true}).IsNetworkReachable());
}

TEST(DataDirectoryTest, ChoosesOverrideThenXdgThenHome) {
    // Fixing HOME makes the fallback path the same on every machine. The inner XDG_DATA_HOME
    // changes are undone at the end of their blocks, before the next case begins.
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data");
        // An explicit directory is used as it is, while the paths taken from the environment get
        // "quillmere" appended.
        EXPECT_EQ(DataDirectory::Resolve(std::filesystem::path("/chosen/dir")), "/chosen/dir");
        EXPECT_EQ(DataDirectory::Resolve(), "/xdg/data/quillmere");
    }
    {
        // A relative XDG_DATA_HOME counts as not set, so the choice falls through to HOME.
        ScopedEnvironment xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DataDirectory::Resolve(), "/home/player/.local/share/quillmere");
    }
    ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataDirectory::Resolve(), "/home/player/.local/share/quillmere");
}

struct OffsetCase {
    long long Seconds;
    const char* Text;
};

class UtcOffsetTextTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(UtcOffsetTextTest, WrittenAsHoursMinutesSeconds) {
    EXPECT_EQ(FormatUtcOffset(std::chrono::seconds(GetParam().Seconds)), GetParam().Text);
}

// 12600 seconds are 3 hours (10800) and 30 minutes (1800), giving "03:30:00". For negative offsets
// the sign stands once in front and the parts are those of the absolute value; positive ones get
// no plus sign.
INSTANTIATE_TEST_SUITE_P(Offsets, UtcOffsetTextTest,
                         ::testing::Values(OffsetCase{12600, "03:30:00"}, OffsetCase{0, "00:00:00"},
                                           OffsetCase{-18000, "-05:00:00"}, OffsetCase{20700, "05:45:00"},
                                           OffsetCase{-34200, "-09:30:00"}, OffsetCase{50400, "14:00:00"}));

// Tz is the raw value put into the environment; the other fields are the facts expected from it.
struct ZoneCase {
    const char* Tz;
    const char* Id;
    const char* StandardName;
    const char* DaylightName;
    const char* BaseOffset;
    const char* DisplayName;
};

class LocalTimeZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LocalTimeZoneTest, ReadsNamesAndBaseOffset) {
    const ZoneCase& c = GetParam();
    // Without the zone's file the C library has no source for its names and offset, so the case is
    // skipped and not failed.
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / c.Id))
        GTEST_SKIP() << "the time-zone database lacks " << c.Id;
    TimeZoneFacts facts;
    {
        // The zone has to be read inside this block, while TZ is still set; facts lives outside so
        // that the checks can follow the restoration.
        ScopedEnvironment tz("TZ", c.Tz);
        facts = ReadLocalTimeZone();
    }
    ReadLocalTimeZone(); // back to the process's own zone for later tests
    EXPECT_EQ(facts.Id, c.Id);
    EXPECT_EQ(facts.StandardName, c.StandardName);
    EXPECT_EQ(facts.DaylightName, c.DaylightName);
    EXPECT_EQ(facts.BaseUtcOffsetText(), c.BaseOffset);
    EXPECT_EQ(facts.DisplayName, c.DisplayName);
}

// TZ may be a plain name, a name after a colon, or a full path into the zone database, and the Id
// comes out as the plain name each time. Berlin's base offset is 01:00 whatever the season.
// Kathmandu repeats its standard name as the daylight name. Unlike the offset text, the display
// name carries a plus sign and drops the seconds.
INSTANTIATE_TEST_SUITE_P(
    Zones, LocalTimeZoneTest,
    ::testing::Values(ZoneCase{"Asia/Tehran", "Asia/Tehran", "+0330", "+0430", "03:30:00", "(UTC+03:30) Asia/Tehran"},
                      ZoneCase{":Europe/Berlin", "Europe/Berlin", "CET", "CEST", "01:00:00", "(UTC+01:00) Europe/Berlin"},
                      ZoneCase{"America/New_York", "America/New_York", "EST", "EDT", "-05:00:00",
                               "(UTC-05:00) America/New_York"},
                      ZoneCase{"/usr/share/zoneinfo/Asia/Kathmandu", "Asia/Kathmandu", "+0545", "+0545", "05:45:00",
                               "(UTC+05:45) Asia/Kathmandu"},
                      ZoneCase{"UTC", "UTC", "UTC", "UTC", "00:00:00", "(UTC+00:00) UTC"}));

} // namespace
} // namespace Quillmere::Platform
