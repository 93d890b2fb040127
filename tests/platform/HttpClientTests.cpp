/*
 * Runs the curl-based HTTP client against small servers on the loopback address and checks how
 * each kind of ending is reported: success, HTTP errors, time-outs, refusals, oversized bodies and
 * cancellation. Transfers happen away from the test thread, and their results are queued in a
 * dispatcher, so a completion runs only when the test drains it. Tests therefore pump the
 * dispatcher until a condition holds. The last test covers the fake client, which follows the same
 * rule without a network.
 */
#include "platform/http/CurlHttpClient.h"
#include "platform/http/FakeHttpClient.h"

#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace Quillmere::Platform {
namespace {

using TestSupport::PumpUntil;

// A cpp-httplib server on 127.0.0.1 and an ephemeral port, running on its own thread for one test.
class LocalServer {
public:
    // The handlers are registered before the thread starts, so the server thread never sees the
    // table of routes change.
    LocalServer() {
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server fault", "text/plain");
        });
        server.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(LargeBody(), "application/octet-stream");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length 7 is stated because the body contains a zero byte, where a plain literal
            // would end.
            res.set_content(std::string("\x89PNG\0\x01\xff", 7), "application/octet-stream");
        });
        // Binding happens on the calling thread, so port is known before the server thread starts
        // and Url needs no lock.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits up to about a second (500 times 2 ms), so that requests and the destructor's
        // stop() meet a running server.
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalServer() {
        // stop() makes the listening call return, which lets join() finish. The join is required:
        // destroying a thread that is still joinable ends the process.
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Both the server thread and the test thread call this. The language guarantees that a local
    // static is initialised once even then, so both see the same bytes.
    static const std::string& LargeBody() {
        static const std::string body = [] {
            std::string bytes(3 * 1024 * 1024, '\0');
            // The values run 0, 31, 62 and so on up to 248, then 28 (9 * 31 = 279, less 251). The
            // pattern repeats every 251 bytes, which does not line up with power-of-two buffers,
            // so a lost or swapped block changes the content.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i * 31 % 251);
            return bytes;
        }();
        return body;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// A listening socket that accepts connections in the kernel's backlog and never answers.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the kernel to pick a free one;
        // getsockname then reads the choice back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 8);
        // Goes in as the room available and comes back as the size written, so it must be set
        // before the call.
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/never"; }

private:
    int fd = -1;
    int port = 0;
};

// A port on which nothing listens: bound and closed again.
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The same port 0 request as in SilentServer, but listen is never called, so the socket only
    // serves to learn a number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Sends one request through a client of its own and drains the dispatcher until the completion
    // has run. If the wait runs out, the test is marked as failed and a default response is
    // returned, so the caller can still read its fields.
    HttpResponse GetAndWait(HttpRequest request, CurlHttpClientSettings settings = {}) {
        CurlHttpClient client(dispatcher, settings);
        std::optional<HttpResponse> received;
        auto operation = client.Get(std::move(request), [&](const HttpResponse& response) { received = response; });
        EXPECT_TRUE(PumpUntil(dispatcher, [&] { return received.has_value(); }));
        EXPECT_TRUE(operation->IsDone());
        return received.value_or(HttpResponse{});
    }

    // The clients are locals of the tests and helpers, so the dispatcher they post to outlives
    // them.
    MainThreadDispatcher dispatcher;
    LocalServer server;
};

// One path on LocalServer and the reply the client should report for it.
struct StatusCase {
    const char* Path;
    HttpTransferResult Result;
    long Status;
    const char* Body;
};

class CurlHttpStatusTest : public CurlHttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CurlHttpStatusTest, ReportsTransferResultStatusAndBody) {
    const StatusCase& c = GetParam();
    const HttpResponse response = GetAndWait({server.Url(c.Path), std::chrono::seconds(5)});
    EXPECT_EQ(response.Result, c.Result) << HttpTransferResultName(response.Result) << " " << response.ErrorText;
    EXPECT_EQ(response.StatusCode, c.Status);
    EXPECT_EQ(response.Text(), c.Body);
}

// A redirect is followed, so the caller sees the 200 and the body of "/text". For 404 and 500 the
// result is ProtocolError, yet the status and the server's body are still delivered.
INSTANTIATE_TEST_SUITE_P(Replies, CurlHttpStatusTest,
                         ::testing::Values(StatusCase{"/text", HttpTransferResult::Success, 200, "hello"},
                                           StatusCase{"/redirect", HttpTransferResult::Success, 200, "hello"},
                                           StatusCase{"/missing", HttpTransferResult::ProtocolError, 404, "not here"},
                                           StatusCase{"/broken", HttpTransferResult::ProtocolError, 500, "server fault"}));

TEST_F(CurlHttpClientTest, BodyKeepsBinaryBytes) {
    const HttpResponse response = GetAndWait({server.Url("/bytes")});
    ASSERT_EQ(response.Bytes().size(), 7u);
    // The elements have to be unsigned: as a signed char this byte would be negative and would not
    // equal 0x89. The same holds for 0xff below.
    EXPECT_EQ(response.Bytes()[0], 0x89);
    EXPECT_EQ(response.Bytes()[4], 0x00);
    EXPECT_EQ(response.Bytes()[6], 0xff);
}

TEST_F(CurlHttpClientTest, CompletionRunsOnTheDrainingThread) {
    CurlHttpClient client(dispatcher);
    std::thread::id ranOn;
    bool finished = false;
    client.Get({server.Url("/text")}, [&](const HttpResponse&) {
        // PumpUntil drains on the test's own thread, so that is the thread the completion must
        // see, not the one that did the transfer.
        ranOn = std::this_thread::get_id();
        finished = true;
    });
    ASSERT_TRUE(PumpUntil(dispatcher, [&] { return finished; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    const auto started = std::chrono::steady_clock::now();
    // The connection is accepted by the kernel but no reply follows, so only the 300 ms limit can
    // end the request. No status line arrived, hence status 0. The 5 second bound below is loose,
    // to allow for slow machines.
    const HttpResponse response = GetAndWait({silent.Url(), std::chrono::milliseconds(300)});
    EXPECT_EQ(response.Result, HttpTransferResult::TimedOut) << response.ErrorText;
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsAConnectionError) {
    // Nothing listens on this port, so the connection fails at once, which is reported differently
    // from a time-out.
    const HttpResponse response = GetAndWait({"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/"});
    EXPECT_EQ(response.Result, HttpTransferResult::ConnectionError);
    EXPECT_FALSE(response.ErrorText.empty());
}

TEST_F(CurlHttpClientTest, NonWebSchemesAreRefused) {
    // The empty body matters most for the file address: nothing of the local file may come back.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        const HttpResponse response = GetAndWait({url});
        EXPECT_EQ(response.Result, HttpTransferResult::InvalidAddress) << url;
        EXPECT_TRUE(response.Body.empty()) << url;
    }
}

TEST_F(CurlHttpClientTest, LargeBodyArrivesWholeWithRisingProgress) {
    std::vector<int> percents;
    HttpRequest request{server.Url("/large"), std::chrono::seconds(20)};
    // The callback writes to a local vector, which stays alive because GetAndWait returns only
    // after its wait has ended.
    request.OnProgress = [&](int percent) { percents.push_back(percent); };
    const HttpResponse response = GetAndWait(std::move(request));

    ASSERT_EQ(response.Result, HttpTransferResult::Success);
    // Compared with == inside EXPECT_TRUE so that a failure does not print two bodies of 3 MiB
    // each.
    EXPECT_TRUE(response.Body == LocalServer::LargeBody());
    // Has to be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents.front(), 0);
    // The last report need not be 100, only above zero. Equal neighbours are fine too, since
    // is_sorted accepts repeats.
    EXPECT_GT(percents.back(), 0);
    EXPECT_LE(percents.back(), 100);
}

TEST_F(CurlHttpClientTest, BodyBeyondTheLimitIsRefused) {
    CurlHttpClientSettings settings;
    // The body is 3 MiB, far above this limit. What had arrived by then is not handed out: the
    // response has no body at all.
    settings.MaxBodyBytes = 1024;
    const HttpResponse response = GetAndWait({server.Url("/large")}, settings);
    EXPECT_EQ(response.Result, HttpTransferResult::BodyTooLarge);
    EXPECT_TRUE(response.Body.empty());
}

TEST_F(CurlHttpClientTest, CancelledOperationEndsWithoutItsCompletion) {
    SilentServer silent;
    CurlHttpClient client(dispatcher);
    bool completed = false;
    // The 30 second limit is long so that it is the cancellation that ends the request, not a
    // time-out.
    auto operation = client.Get({silent.Url(), std::chrono::seconds(30)}, [&](const HttpResponse&) { completed = true; });
    operation->Cancel();
    ASSERT_TRUE(PumpUntil(dispatcher, [&] { return operation->IsDone(); }));
    EXPECT_FALSE(completed);
    // Since the completion does not run after Cancel, the operation itself is the place to learn
    // how the request ended.
    EXPECT_EQ(operation->Response().Result, HttpTransferResult::Cancelled);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientStopsHangingTransfers) {
    SilentServer silent;
    const auto started = std::chrono::steady_clock::now();
    {
        // The client is destroyed at the end of this block. With limits of 30 seconds, finishing
        // in under 5 is possible only if the destructor aborts the running transfers and drops the
        // queued ones.
        CurlHttpClient client(dispatcher);
        for (int i = 0; i < 6; ++i) // more than the workers, so some are still queued
            client.Get({silent.Url(), std::chrono::seconds(30)});
        // Gives the workers time to start, so that some transfers are really under way when the
        // client goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(CurlHttpClientTest, ResultsNotDrainedBeforeTheClientGoesNeverRunTheirCompletions) {
    bool completed = false;
    std::shared_ptr<HttpOperation> operation;
    {
        CurlHttpClient client(dispatcher);
        // The handle is kept outside the block, because it must stay readable after its client is
        // gone.
        operation = client.Get({server.Url("/text")}, [&](const HttpResponse&) { completed = true; });
        // Waits, without draining, until the finished transfer sits in the dispatcher's queue.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return dispatcher.PendingCount() > 0; }));
    }
    // The queued result is still drained, after the client's end. It must not call the completion,
    // and the operation counts as Cancelled although the transfer had finished.
    dispatcher.Drain();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Response().Result, HttpTransferResult::Cancelled);
}

TEST_F(CurlHttpClientTest, ManyConcurrentRequestsAllComplete) {
    CurlHttpClient client(dispatcher);
    // A plain int is enough, because the completions run one after another on the draining thread.
    int completed = 0;
    for (int i = 0; i < 20; ++i)
        client.Get({server.Url("/text")}, [&](const HttpResponse& response) {
            EXPECT_EQ(response.Text(), "hello");
            ++completed;
        });
    EXPECT_TRUE(PumpUntil(dispatcher, [&] { return completed == 20; }));
}

TEST(FakeHttpClientTest, CannedAndHeldResponses) {
    MainThreadDispatcher dispatcher;
    FakeHttpClient client(dispatcher);
    client.SetResponse("http://a/list", MakeHttpResponse(200, "{}"));

    std::vector<std::string> bodies;
    auto canned = client.Get({"http://a/list"}, [&](const HttpResponse& r) { bodies.push_back(r.Body); });
    // No response was set for this address, so the request is held until the test completes it,
    // and PendingCount reports it.
    auto held = client.Get({"http://b/slow"}, [&](const HttpResponse& r) { bodies.push_back(r.Body); });
    EXPECT_FALSE(canned->IsDone()); // results are handed back on a drain, never inside Get
    dispatcher.Drain();
    EXPECT_TRUE(canned->IsDone());
    EXPECT_FALSE(held->IsDone());
    EXPECT_EQ(client.PendingCount(), 1);

    EXPECT_TRUE(client.Progress("http://b/slow", 50, 200));
    // 50 of 200 bytes are 25 percent.
    EXPECT_EQ(held->ProgressPercent(), 25);
    EXPECT_TRUE(client.Complete("http://b/slow", MakeHttpResponse(500, "down")));
    // The request has already been completed, so there is none left to answer and the call returns
    // false.
    EXPECT_FALSE(client.Complete("http://b/slow", MakeHttpResponse(200, "")));
    dispatcher.Drain();
    // The test passed only the status 500; the matching result comes from MakeHttpResponse.
    EXPECT_EQ(held->Response().Result, HttpTransferResult::ProtocolError);
    EXPECT_EQ(bodies, (std::vector<std::string>{"{}", "down"}));
    EXPECT_EQ(client.RequestedUrls(), (std::vector<std::string>{"http://a/list", "http://b/slow"}));
}

} // namespace
} // namespace Quillmere::Platform
