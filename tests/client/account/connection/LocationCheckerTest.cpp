// The location decision: store builds that assume Iran, the geo-IP lookup and its failures, and the time
// zone as evidence.

#include "tests/client/account/connection/ConnectionFixture.h"

#include <chrono>

namespace Quillmere::Account::Testing {
namespace {

using namespace std::chrono_literals;
using Platform::HttpResponse;
using Platform::MakeHttpResponse;
using Platform::TimeZoneFacts;

// Utc carries no sign of Iran, so the geo-IP table uses it as the neutral zone and copies it when
// a row should differ in one fact only.
const TimeZoneFacts Utc{"UTC", "UTC", "UTC", "(UTC+00:00) UTC", 0s};
const TimeZoneFacts Tehran{"Asia/Tehran", "+0330", "+0330", "(UTC+03:30) Asia/Tehran", 3h + 30min};

class LocationCheckerTest : public ConnectionFixture {
protected:
    static constexpr const char* GeoUrl = "http://geo.test.invalid/json";

    void SetUp() override {
        ConnectionFixture::SetUp();
        // The setting stops at the slash while GeoUrl ends in "json": the checker appends that
        // last part itself, and the fake answers only if the two agree.
        Configure([](ClientSettings& s) { s.GeoIpUrl = "http://geo.test.invalid/"; });
    }

    // Runs one check to its end; returns "after", "failed" or "" (nothing ran), and how many actions ran.
    std::pair<std::string, int> Check() {
        // Stays empty if neither action runs, while the counter exposes a check that runs an
        // action twice or runs both.
        std::string outcome;
        int runs = 0;
        // Both actions capture locals by reference, so the reply has to be set before Check is
        // called. One completed after Check returns would write to variables that no longer exist.
        LocationChecker::Instance()->GetPlayerLocation([&] { outcome = "after"; ++runs; },
            [&] { outcome = "failed"; ++runs; });
        StepSeconds(0.3);
        return {outcome, runs};
    }
};

// AsksGeoIp drives every expectation of a row: one request and Germany when true, no request and
// Iran when false.
struct StoreCase {
    Models::Market Market;
    bool AsksGeoIp;
};

TEST_F(LocationCheckerTest, StoreBuildsForIranAssumeIranWithoutAsking) {
    // The lookup would say Germany, so an Iran result can come only from the build's market and
    // not from the reply.
    http.SetResponse(GeoUrl, MakeHttpResponse(200, R"({"status":"success","country":"Germany","countryCode":"DE"})"));
    const StoreCase cases[] = {
        {Models::Market::CafeBazaar, false},
        {Models::Market::Myket, false},
        {Models::Market::GooglePlayStore, true},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(Models::MarketName(c.Market));
        LoadingFlow::SetBuildMarket(c.Market);
        // The fake keeps its URLs across rows, so each row counts only the requests added since
        // this point.
        const std::size_t before = http.RequestedUrls().size();
        const auto [outcome, runs] = Check();
        EXPECT_EQ(outcome, "after");
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(http.RequestedUrls().size() - before, c.AsksGeoIp ? 1u : 0u);
        // Country is static and keeps its value between checks. The Google Play row comes last and
        // so also shows that a lookup overwrites the Iran left by the rows before it.
        EXPECT_EQ(LocationChecker::Country, c.AsksGeoIp ? "Germany" : "Iran");
        EXPECT_EQ(LocationChecker::IsPlayerInIran(), !c.AsksGeoIp);
    }
    EXPECT_EQ(http.RequestedUrls().back(), GeoUrl);
}

// One reply and one zone, with the action, country and log line they must lead to. LogPrefix is
// only the start of the line, because some messages go on with details.
struct GeoCase {
    const char* Name;
    HttpResponse Response;
    TimeZoneFacts Zone;
    const char* Outcome;
    const char* Country;
    const char* LogPrefix;
};

TEST_F(LocationCheckerTest, TheGooglePlayBuildDecidesFromTheGeoIpReplyAndTheTimeZone) {
    HttpResponse transferFailure;
    transferFailure.Result = Platform::HttpTransferResult::TimedOut;
    transferFailure.ErrorText = "Operation timed out";
    // The offset stays at zero in this copy and the next, so the daylight name alone has to give
    // Iran away.
    TimeZoneFacts daylight = Utc;
    daylight.DaylightName = "+0430";
    TimeZoneFacts named = Utc;
    named.DaylightName = "Iran Daylight Time";
    // The base offset equals the +0430 of the daylight row, but here it is standard time and no
    // name points to Iran, so the reply's Germany must stand.
    TimeZoneFacts kabul{"Asia/Kabul", "AFT", "AFT", "(UTC+04:30) Asia/Kabul", 4h + 30min};
    // Same distance from UTC as Tehran but to the west: comparing the offset without its sign
    // would wrongly give Iran.
    TimeZoneFacts newfoundland{"America/St_Johns", "NST", "NDT", "(UTC-03:30) America/St_Johns", -(3h + 30min)};
    const char* germany = R"({"status":"success","country":"Germany","countryCode":"DE","query":"1.2.3.4"})";

    // The first three rows vary the reply under a neutral zone; either the code IR or the name
    // Iran is enough, and the stored country becomes "Iran" even when the reply says "Islamic
    // Republic". The next five keep the German reply and vary the zone. The rest fail in some way,
    // and each then runs the failed action yet still assumes Iran.
    const GeoCase cases[] = {
        {"another country", MakeHttpResponse(200, germany), Utc, "after", "Germany", "Player is in Germany"},
        {"code IR", MakeHttpResponse(200, R"({"status":"success","country":"Islamic Republic","countryCode":"IR"})"),
            Utc, "after", "Iran", "Player is in Iran"},
        {"name Iran", MakeHttpResponse(200, R"({"status":"success","country":"Iran","countryCode":"XX"})"), Utc,
            "after", "Iran", "Player is in Iran"},
        {"offset 03:30", MakeHttpResponse(200, germany), Tehran, "after", "Iran", "Player is in Iran"},
        {"daylight +0430", MakeHttpResponse(200, germany), daylight, "after", "Iran", "Player is in Iran"},
        {"daylight named Iran", MakeHttpResponse(200, germany), named, "after", "Iran", "Player is in Iran"},
        {"offset 04:30", MakeHttpResponse(200, germany), kabul, "after", "Germany", "Player is in Germany"},
        {"offset -03:30", MakeHttpResponse(200, germany), newfoundland, "after", "Germany", "Player is in Germany"},
        {"status fail", MakeHttpResponse(200, R"({"status":"fail","message":"private range"})"), Utc, "failed",
            "Iran", "Unsuccessful geo data request: "},
        {"HTTP error", MakeHttpResponse(503, "busy"), Utc, "failed", "Iran", "Failed Getting Geo Data: "},
        {"transfer error", transferFailure, Utc, "failed", "Iran", "Failed Getting Geo Data: Operation timed out"},
        {"not JSON", MakeHttpResponse(200, "<html>"), Utc, "failed", "Iran", "Could not get geo data: "},
        {"not an object", MakeHttpResponse(200, "[\"success\"]"), Utc, "failed", "Iran", "Could not get geo data: "},
        {"status not text", MakeHttpResponse(200, R"({"status":true})"), Utc, "failed", "Iran", "Could not get geo data: "},
    };
    LoadingFlow::SetBuildMarket(Models::Market::GooglePlayStore);
    for (const GeoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        http.SetResponse(GeoUrl, c.Response);
        device.TimeZone = c.Zone;
        // Without this reset, a row expecting Iran could pass on the value left by the row before
        // it.
        LocationChecker::Country = "Somewhere";
        const auto [outcome, runs] = Check();
        EXPECT_EQ(outcome, c.Outcome);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(LocationChecker::Country, c.Country);
        // Rows share prefixes and the log is not cleared between them, so this is a lower bound
        // and not an exact count.
        EXPECT_GE(log.CountStartingWith(c.LogPrefix), 1);
    }
    EXPECT_GE(log.Count("Getting Geo Data..."), 1);
    EXPECT_GE(log.Count(std::string("Got player geo data:   ") + germany), 1);
}

TEST_F(LocationCheckerTest, TimeZoneLineNamesEveryFact) {
    device.TimeZone = Tehran;
    EXPECT_TRUE(LocationChecker::IsDeviceTimeZoneInIran());
    // The line is written by the IsDeviceTimeZoneInIran call above, so the count has to follow it.
    // The offset is printed as hours, minutes and seconds: 3h + 30min becomes 03:30:00.
    EXPECT_EQ(log.Count("TimeZoneInfo DaylightName: +0330 DisplayName: (UTC+03:30) Asia/Tehran StandardName: +0330 "
                        "BaseUtcOffset: 03:30:00"),
        1);
    device.TimeZone = Utc;
    EXPECT_FALSE(LocationChecker::IsDeviceTimeZoneInIran());
}

TEST_F(LocationCheckerTest, AReplyArrivingAfterTheScreenIsGoneRunsNothing) {
    LoadingFlow::SetBuildMarket(Models::Market::GooglePlayStore);
    int runs = 0;
    LocationChecker* checker = LocationChecker::Instance();
    // No response is set for the URL, so the request stays pending until the test completes it.
    // Both actions raise the same counter, since neither may run.
    checker->GetPlayerLocation([&] { ++runs; }, [&] { ++runs; });
    ASSERT_EQ(http.PendingCount(), 1);
    Engine::Node::Destroy(checker->GetNode());
    world.StepFrame();
    // The assertion shows that the request was still waiting after the node was gone, so the reply
    // really arrives late. It is a successful one, which would run the first action if the checker
    // still existed.
    ASSERT_TRUE(http.Complete(GeoUrl, MakeHttpResponse(200, R"({"status":"success","country":"Iran"})")));
    StepSeconds(0.3);
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace Quillmere::Account::Testing
