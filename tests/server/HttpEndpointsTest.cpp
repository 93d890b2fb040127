// The server list, geo-IP and picture endpoints, over loopback HTTP.

#include "tests/server/TestClient.h"
#include "tests/server/TestSupport.h"

#include "engine/support/Log.h"

#include "server/HttpEndpoints.h"
#include "server/ImageLibrary.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace Quillmere::Server::Testing {
namespace {

class HttpEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        options = LoopbackOptions(folder.Path());
        options.UnderMaintenance = true;
        options.MaintenanceMessageEnglish = "back soon";
        options.Country = "Germany";
        options.CountryCode = "DE";
        // The folder is filled before the library is moved into the endpoints; after the move this
        // object must not be used.
        ImageLibrary images(folder.Path() / "images");
        ASSERT_TRUE(images.Populate());
        // 4321 is only the number the list should announce; no test here connects to it.
        endpoints = std::make_unique<HttpEndpoints>(options, 4321, std::move(images));
        ASSERT_TRUE(endpoints->Start());
        // The client needs the real port, so it is made after Start has succeeded.
        client = std::make_unique<httplib::Client>("127.0.0.1", endpoints->Port());
        // Five seconds and no microseconds: an endpoint that hangs fails the test instead of
        // blocking the run.
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(5, 0);
    }

    // Members are destroyed in reverse order, so the client and the endpoints go before the folder
    // they use. Keep the folder first.
    TemporaryDirectory folder;
    ServerOptions options;
    std::unique_ptr<HttpEndpoints> endpoints;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpEndpointsTest, ServerListPointsAtTheGamePortOnBothPaths) {
    // The first path carries a query and the second none; the answer must be the same.
    for (const char* path : {"/AppServer/Quillmere/index.php?version=1.0&market=CafeBazaar&deviceId=x&lang=Farsi",
                             "/wordpress/AppServer/Quillmere/index.php"}) {
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 200);
        const nlohmann::json body = nlohmann::json::parse(response->body);
        EXPECT_EQ(body["IP"], nlohmann::json::array({"127.0.0.1:4321"}));
        // Pictures come from the HTTP side itself, so this entry has its port, while the IP entry
        // has the game port passed to the constructor.
        EXPECT_EQ(body["CDN"], nlohmann::json::array({"127.0.0.1:" + std::to_string(endpoints->Port())}));
        EXPECT_EQ(body["UnderMaintenance"], true);
        EXPECT_EQ(body["Timeout"], options.ServerListTimeoutSeconds);
        EXPECT_EQ(body["MaintenanceMessageEnglish"], "back soon");
        // SetUp leaves this message alone, so it is compared with the option's default and not
        // with a literal.
        EXPECT_EQ(body["MaintenanceMessageFarsi"], options.MaintenanceMessageFarsi);
    }
}

TEST_F(HttpEndpointsTest, GeoIpReportsTheConfiguredCountry) {
    auto response = client->Get("/json");
    ASSERT_TRUE(response);
    const nlohmann::json body = nlohmann::json::parse(response->body);
    EXPECT_EQ(body["status"], "success");
    EXPECT_EQ(body["country"], "Germany");
    EXPECT_EQ(body["countryCode"], "DE");
}

TEST_F(HttpEndpointsTest, PicturesAreServedWithTheirType) {
    auto svg = client->Get("/images/booster_3.svg");
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->status, 200);
    EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
    // Searched for anywhere in the body, since an XML declaration may come before the root
    // element.
    EXPECT_NE(svg->body.find("<svg"), std::string::npos);

    auto png = client->Get("/images/coin.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    // These eight bytes are the PNG signature, so the check looks at the content and not just at
    // the name or the header.
    EXPECT_EQ(png->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(HttpEndpointsTest, NoRequestReachesOutsideThePicturesFolder) {
    // The bait holds a word that the loop can look for in each answer. The temporary stream closes
    // at the end of this statement, so the text is written before the first request.
    std::ofstream(folder.Path() / "secret.svg") << "<svg>secret</svg>";
    // The link has a plain picture name and lies inside the folder, so a check of the name alone
    // would let it through; the file it leads to has to be considered.
    std::filesystem::create_symlink(folder.Path() / "secret.svg", folder.Path() / "images" / "link.svg");
    for (const char* path : {"/images/../secret.svg", "/images/%2e%2e/secret.svg", "/images/..%2fsecret.svg",
                             "/images/link.svg", "/images//etc/passwd", "/images/missing.svg", "/images/.hidden.svg",
                             "/images/booster_3.svg.txt", "/images/a%00.svg"}) {
        // A refusal must still be an HTTP answer: a dropped connection fails here. Which status it
        // carries is left open, as long as it is not 200.
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_NE(response->status, 200) << path;
        EXPECT_EQ(response->body.find("secret"), std::string::npos) << path;
    }
}

using namespace std::chrono_literals;

// The span only points at the text, so the text must outlive it. For a literal the size leaves out
// the closing null, which therefore is not sent.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(HttpEndpointsTest, HundredsOfSlowClientsLeaveTheServerListAnswering) {
    // Each has sent part of a request head and then nothing more.
    std::vector<std::unique_ptr<TestClient>> slow;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(slow.back()->Connect(endpoints->Port()));
        // The blank line that ends a request head never comes, so the server cannot answer and has
        // to keep waiting.
        ASSERT_TRUE(slow.back()->SendBytes(Bytes("GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")));
    }
    const auto started = std::chrono::steady_clock::now();
    auto response = client->Get("/AppServer/Quillmere/index.php");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    // Far below the client's own 5 s time-out, so an answer that merely arrives in the end does
    // not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST_F(HttpEndpointsTest, PastTheCapANewcomerClosesTheConnectionThatHasWaitedLongest) {
    // More slow clients than the side holds at once; the first of them has waited longest.
    std::vector<std::unique_ptr<TestClient>> slow;
    // Twenty past the cap: with a cap of 100, 120 clients connect, so the first ones have already
    // lost their places before the real request asks for one.
    for (int i = 0; i < options.MaxHttpConnections + 20; ++i) {
        slow.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(slow.back()->Connect(endpoints->Port()));
        ASSERT_TRUE(slow.back()->SendBytes(Bytes("GET /json HTTP/1.1\r\nX-Slow: ")));
    }
    const auto started = std::chrono::steady_clock::now();
    auto response = client->Get("/AppServer/Quillmere/index.php");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_TRUE(slow.front()->WaitForClose(1s));
    // No close is expected, so this wait runs its full time and is kept short.
    EXPECT_FALSE(slow.back()->WaitForClose(100ms)) << "the newest slow client keeps its place";
}

// The status line the server answers a raw request with, its connection closed afterwards.
std::string StatusOf(std::uint16_t port, std::string_view request) {
    TestClient raw;
    // Nothing is sent when the connect fails. The text returned matches no status line, so the
    // caller's comparison fails with a readable reason.
    if (!raw.Connect(port) || !raw.SendBytes(Bytes(request)))
        return "no connection";
    std::string answer;
    raw.ReadRaw(answer, 2s);
    // Without a line end, find gives npos and substr returns the whole answer, so a cut-off reply
    // shows up in the failure message.
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(HttpEndpointsTest, ALengthThatIsNotANumberIsABadRequestAndABodyIsRefused) {
    // 0 and 00 both mean no body and pass. 5 is a proper length but announces a body, as chunked
    // does, so both get 413. A sign, trailing letters, a hex prefix or a missing value make the
    // length no number, which gives 400.
    const struct {
        const char* Header;
        const char* Status;
    } cases[] = {
        {"Content-Length: 0", "HTTP/1.1 200 OK"},
        {"Content-Length: 00", "HTTP/1.1 200 OK"},
        {"Content-Length: 5", "HTTP/1.1 413 Content Too Large"},
        {"Transfer-Encoding: chunked", "HTTP/1.1 413 Content Too Large"},
        {"Content-Length: -5", "HTTP/1.1 400 Bad Request"},
        {"Content-Length: +5", "HTTP/1.1 400 Bad Request"},
        {"Content-Length: 5abc", "HTTP/1.1 400 Bad Request"},
        {"Content-Length: 0x10", "HTTP/1.1 400 Bad Request"},
        {"Content-Length:", "HTTP/1.1 400 Bad Request"},
    };
    // Only the head is sent, even where a header announces a body, so the server has to decide
    // without waiting for the rest.
    for (const auto& c : cases)
        EXPECT_EQ(StatusOf(endpoints->Port(),
                           std::string("GET /json HTTP/1.1\r\nConnection: close\r\n") + c.Header + "\r\n\r\n"),
                  c.Status)
            << c.Header;
}

TEST_F(HttpEndpointsTest, ASecondServerOnTheSamePortIsRefused) {
    std::vector<std::string> errors;
    std::mutex mutex;
    // The sink may be called from another thread, hence the lock, and it copies the text, as a
    // view need not outlive the call.
    const int sink = Log::AddSink([&](Log::Level level, std::string_view text) {
        std::lock_guard lock(mutex);
        // Other levels are dropped, so that the count below is a count of errors alone.
        if (level == Log::Level::Error)
            errors.emplace_back(text);
    });
    ServerOptions second = options;
    second.HttpPort = endpoints->Port();
    HttpEndpoints rival(second, 4321, ImageLibrary(folder.Path() / "images"));
    // On Linux, SO_REUSEPORT would let two listeners share the port and split new connections
    // between them. Start has to fail here instead.
    EXPECT_FALSE(rival.Start());
    // The sink refers to locals of this test, so it goes before they do; after that the errors are
    // read without the lock.
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot listen for HTTP on 127.0.0.1:" + std::to_string(endpoints->Port()) +
                             ": Address already in use");
    // Every request still reaches the first server.
    for (int i = 0; i < 5; ++i) {
        // A new client for each round means a new connection, which is what a second listener
        // could have taken.
        httplib::Client fresh("127.0.0.1", endpoints->Port());
        auto response = fresh.Get("/json");
        ASSERT_TRUE(response);
        EXPECT_EQ(nlohmann::json::parse(response->body)["country"], "Germany");
    }
}

TEST(HttpDeadlineTest, ARequestThatTricklesInIsCutOffAtItsDeadline) {
    TemporaryDirectory folder;
    ServerOptions options = LoopbackOptions(folder.Path());
    options.HttpRequestTimeoutSeconds = 1;
    HttpEndpoints endpoints(options, 4321, ImageLibrary(folder.Path() / "images"));
    ASSERT_TRUE(endpoints.Start());

    TestClient trickle;
    ASSERT_TRUE(trickle.Connect(endpoints.Port()));
    ASSERT_TRUE(trickle.SendBytes(Bytes("GET /json HTTP/1.1\r\nX-Slow: ")));
    // Started after the first bytes went out, so the measured time can come out a little under the
    // 1 s deadline. That is why the lower bound is 800 ms.
    const auto started = std::chrono::steady_clock::now();
    bool closed = false;
    // One more byte every 200 ms, for at most 3 s.
    for (int i = 0; i < 15 && !closed; ++i) {
        // A time-out that began anew with each byte would not fire at this pace. Only a deadline
        // for the whole request closes the connection.
        trickle.SendBytes(Bytes("a"));
        closed = trickle.WaitForClose(200ms);
    }
    EXPECT_TRUE(closed);
    const auto lasted = std::chrono::steady_clock::now() - started;
    EXPECT_GE(lasted, 800ms);
    // Below the 3 s the loop may last, so the close has to come from the deadline and not near the
    // end of the trickle.
    EXPECT_LT(lasted, 2s);

    // A kept connection gets a new deadline for each request.
    TestClient kept;
    ASSERT_TRUE(kept.Connect(endpoints.Port()));
    // Each request comes 600 ms after the last, inside the 1 s deadline, but the third goes out at
    // 1.2 s. A deadline counted from the connection's start would have closed it by then.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kept.SendBytes(Bytes("GET /json HTTP/1.1\r\n\r\n")));
        std::this_thread::sleep_for(600ms);
    }
    EXPECT_FALSE(kept.WaitForClose(100ms)) << "answered three times within 1.8 s";
}

TEST(ImageLibraryTest, AcceptsOnlyPlainPictureNames) {
    // Both kinds of slash are refused, and so is a second dot: x.svg.png ends in an accepted
    // extension and still fails. .svg has nothing before its extension.
    const struct {
        const char* Name;
        bool Acceptable;
    } cases[] = {{"booster_1.svg", true}, {"coin.png", true},   {"a-b.svg", true},      {"../x.svg", false},
                 {"x/y.svg", false},      {".svg", false},      {"x.svg.png", false},   {"x.txt", false},
                 {"x", false},            {"x\\y.svg", false},  {"", false},            {"x .svg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageLibrary::IsAcceptableName(c.Name), c.Acceptable) << c.Name;
}

} // namespace
} // namespace Quillmere::Server::Testing
