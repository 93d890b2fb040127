// Finding the server: the local path, the server-list endpoints and their failures, maintenance, the probe
// pool and the fallback address. Endpoints are the HTTP fake; game servers are scripted peers on loopback.

#include "client/account/connection/ServerIPConnection.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <set>

namespace Quillmere::Account::Testing {
namespace {

using Platform::HttpResponse;
using Platform::HttpTransferResult;
using Platform::MakeHttpResponse;

// The exact tail expected after an endpoint link under the fixture's defaults: SetUp gives the
// device fake version 1.2.3 and id device-42 and selects English. URLs are compared whole, so a
// change to those defaults, to the parameter order or to the market has to be repeated here.
constexpr const char* Query = "?version=1.2.3&market=CafeBazaar&deviceId=device-42&lang=English";

// A transfer that failed before any HTTP status arrived, which is a different case from a
// completed reply with a bad status such as 500.
HttpResponse TransferFailure() {
    HttpResponse response;
    response.Result = HttpTransferResult::ConnectionError;
    response.ErrorText = "Could not connect to server";
    return response;
}

// Writes the reply body by hand, so entries must not contain quotes or backslashes. The comma goes
// before each element but the first: {"a", "b"} becomes "a","b", and an empty vector becomes [].
// The CDN list runs parallel to the IP list, entry i belonging to address i.
std::string ServerList(const std::vector<std::string>& ips, int timeout, const std::vector<std::string>& cdns = {}) {
    std::string body = "{\"IP\": [";
    for (std::size_t i = 0; i < ips.size(); ++i)
        body += (i ? ",\"" : "\"") + ips[i] + "\"";
    body += "], \"CDN\": [";
    for (std::size_t i = 0; i < cdns.size(); ++i)
        body += (i ? ",\"" : "\"") + cdns[i] + "\"";
    body += "], \"UnderMaintenance\": false, \"Timeout\": " + std::to_string(timeout) + "}";
    return body;
}

class DiscoveryTest : public ConnectionFixture {
protected:
    // Reads the settings in force at the time of the call, so links changed through Configure are
    // seen. The index is not checked against the list.
    std::string Link(std::size_t index) const { return ClientSettings::Current().HostServerLinks[index]; }
    // Must match the probe's log line character for character, because the tests count whole lines
    // to learn which addresses were tried.
    std::string Probe(const std::string& ip, int port) const {
        return "ServerIPConnection Trying to connect to IP: " + ip + " and Port: " + std::to_string(port);
    }
};

// Looks at a default-constructed ClientSettings rather than the fixture's TestSettings, so it pins
// the values the client itself ships with.
TEST_F(DiscoveryTest, DefaultEndpointsAreThreeHostsWithTheFixedPaths) {
    const ClientSettings defaults;
    ASSERT_EQ(defaults.HostServerLinks.size(), 3u);
    std::set<std::string> hosts;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& link = defaults.HostServerLinks[i];
        ASSERT_EQ(link.rfind("http://", 0), 0u) << link;
        const std::size_t pathStart = link.find('/', 7);
        hosts.insert(link.substr(7, pathStart - 7));
        EXPECT_EQ(link.substr(pathStart),
            i == 0 ? "/wordpress/AppServer/Quillmere/index.php" : "/AppServer/Quillmere/index.php");
    }
    // A set drops duplicates, so a size of 3 proves that the three links name different hosts.
    EXPECT_EQ(hosts.size(), 3u);
    EXPECT_EQ(defaults.LocalServerIP, "127.0.0.1");
    EXPECT_EQ(defaults.LocalServerPort, 2023);
    EXPECT_EQ(defaults.ServerPort, 2023);
    EXPECT_EQ(defaults.FallbackServerPort, 2023);
    EXPECT_GE(defaults.ProbeSlots, 3);
    EXPECT_EQ(defaults.PingTargets.size(), 5u);
    EXPECT_EQ(defaults.PingTimeoutMilliseconds, 10000);
}

TEST_F(DiscoveryTest, LocalServerPathConnectsWithoutAnyHttpRequest) {
    ScriptedGamePeer peer;
    Configure([&](ClientSettings& s) {
        s.ConnectToLocalServer = true;
        s.LocalServerPort = peer.Port();
    });
    ServerManager* manager = BuildManager();

    // With the address given by the settings there is nothing to discover, so the manager already
    // counts as authenticated after its first frame, before the socket has connected. The
    // connection itself needs real time and is waited for below.
    EXPECT_TRUE(manager->IsAuthenticated());
    EXPECT_EQ(manager->ServerIP(), "127.0.0.1");
    EXPECT_EQ(manager->ServerPort(), peer.Port());
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 1; }));
    EXPECT_TRUE(http.RequestedUrls().empty());
    EXPECT_TRUE(peer.WaitForAccepted(1));
    EXPECT_EQ(peer.Accepted(), 1);
    EXPECT_EQ(peer.CountReceived("PingRequest"), 0); // no probe: the address is given
    EXPECT_TRUE(manager->IsConnectedToServer());
    // Pins the whole progress sequence, so an extra, missing or reordered status fails as well as
    // a wrong percentage.
    EXPECT_EQ(flow.Statuses, (std::vector<Status>{{"connecting...", 20}, {"connected", 40}}));
    // A successful connection stores its address under these two keys, the same ones from which
    // the fallback is later taken.
    EXPECT_EQ(Engine::Preferences::Shared().GetString("ServerIP"), "127.0.0.1");
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("ServerPort"), peer.Port());
    EXPECT_EQ(log.Count("Connected to Server"), 1);
}

TEST_F(DiscoveryTest, EndpointsFallThroughOnErrorStatusAndTimeoutThenTheFallbackEndsInMaintenance) {
    // A port meant to have no listener, so that the fallback probe cannot succeed and the flow
    // runs to its end.
    const std::uint16_t dead = UnusedLoopbackPort();
    Configure([&](ClientSettings& s) {
        s.FallbackServerIP = "127.0.0.1";
        s.FallbackServerPort = dead;
    });
    ServerManager* manager = BuildManager();

    // Discovery shows the loading indicator while it asks.
    EXPECT_TRUE(dialog->IsLoadingShown());
    // Endpoints are asked one at a time: a single request is out until it fails, and only then
    // does the next one go.
    ASSERT_EQ(http.RequestedUrls().size(), 1u);
    EXPECT_EQ(http.RequestedUrls()[0], Link(0) + Query);
    EXPECT_EQ(http.Requests()[0].Timeout, std::chrono::milliseconds(5000));

    ASSERT_TRUE(AnswerEndpoint(0, TransferFailure()));
    // The HTTP fake hands its completions over through the dispatcher, which is drained once per
    // frame, so the next request appears only after this step.
    world.StepFrame();
    ASSERT_EQ(http.RequestedUrls().size(), 2u);
    EXPECT_EQ(http.RequestedUrls()[1], Link(1) + Query);

    // This transfer succeeds but carries status 500, so the second endpoint falls through for
    // another reason than the first.
    ASSERT_TRUE(AnswerEndpoint(1, MakeHttpResponse(500, "Internal Server Error")));
    world.StepFrame();
    ASSERT_EQ(http.RequestedUrls().size(), 3u);

    // The third endpoint never answers: it is given up after 5 seconds.
    StepSeconds(4.8);
    // The two steps bracket the 5 second limit: at 4.8 seconds the request is still waiting, and
    // at 5.1 seconds it has been given up and the fallback tried.
    EXPECT_EQ(log.Count("Trying to connect to default IP and Port"), 0);
    StepSeconds(0.3);
    EXPECT_EQ(log.Count("Trying to connect to default IP and Port"), 1);
    EXPECT_EQ(log.Count(Probe("127.0.0.1", dead)), 1);

    // The fallback probe gets a wait of its own, bracketed in the same way: no maintenance message
    // after another 4.8 seconds, and one by 5.1.
    StepSeconds(4.8);
    EXPECT_TRUE(flow.Maintenance.empty());
    StepSeconds(0.3);
    // No server reply supplied a text here, so the message comes from the maintenance_message row
    // of the fixture's localisation table.
    EXPECT_EQ(flow.Maintenance, (std::vector<std::string>{"Servers are resting"}));
    EXPECT_FALSE(manager->IsAuthenticated());
    // Still three requests: a failed fallback does not start another round of the endpoints.
    EXPECT_EQ(http.RequestedUrls().size(), 3u);

    EXPECT_TRUE(log.InOrder({
        "Sending request to get IPs from this link: " + Link(0) + Query,
        "This link did not work. Let's try the next one",
        "Sending request to get IPs from this link: " + Link(1) + Query,
        "This link did not work. Let's try the next one",
        "Sending request to get IPs from this link: " + Link(2) + Query,
        "This link did not work. Let's try the next one",
        "Trying to connect to default IP and Port",
    }));
}

TEST_F(DiscoveryTest, OnlyStatusTwoHundredIsAUsableServerList) {
    // Each endpoint answers a well-formed list naming a live server, but with a status other than 200.
    ScriptedGamePeer peer;
    // The list is valid and its server is listening, so the status is the only reason left to
    // refuse it.
    const std::string list = ServerList({"127.0.0.1:" + std::to_string(peer.Port())}, 3);
    BuildManager();
    // 203 belongs to the success class, so a check for any 2xx status would wrongly accept it; 404
    // and 503 cover client and server errors.
    const int statuses[] = {203, 404, 503};
    for (std::size_t index = 0; index < 3; ++index) {
        ASSERT_TRUE(AnswerEndpoint(index, MakeHttpResponse(statuses[index], list))) << statuses[index];
        // AnswerEndpoint returns false for a link that has not been requested yet, so a frame must
        // pass for the next request to go out before the loop answers it.
        world.StepFrame();
    }
    EXPECT_EQ(log.Count("This link did not work. Let's try the next one"), 3);
    EXPECT_EQ(log.Count("Trying to connect to default IP and Port"), 1);
    // A probe of the peer's port would show that a body was used in spite of its status.
    EXPECT_EQ(log.Count(Probe("127.0.0.1", peer.Port())), 0);
}

TEST_F(DiscoveryTest, QueryCarriesTheBuildMarketAndTheCurrentLanguageWithEveryValueEscaped) {
    // Market and language both differ from the values in Query, so a hard-coded default in either
    // place would show.
    LoadingFlow::SetBuildMarket(Models::Market::GooglePlayStore);
    localization->SetLanguage(Services::LocalizedLanguage::Farsi);
    // Each device id would break or change the query if it went in as it is.
    const struct {
        // DeviceId is the raw value given to the device fake and Written is its escaped form in
        // the URL. A space becomes +, & becomes %26, = becomes %3D and # becomes %23; {3}, which
        // has the shape of a numbered placeholder, must also travel as plain text.
        const char* DeviceId;
        const char* Written;
    } cases[] = {
        {"id with space", "id+with+space"},
        {"dev&market=Myket", "dev%26market%3DMyket"},
        {"cut#here", "cut%23here"},
        {"{3}", "%7B3%7D"},
    };
    for (const auto& c : cases) {
        device.Identifier = c.DeviceId;
        // The fake keeps the requests of earlier rounds, so each round measures its own against
        // this count.
        const std::size_t before = http.RequestedUrls().size();
        ServerManager* manager = BuildManager();
        ASSERT_EQ(http.RequestedUrls().size(), before + 1) << c.DeviceId;
        EXPECT_EQ(http.RequestedUrls().back(),
            Link(0) + "?version=1.2.3&market=GooglePlayStore&deviceId=" + c.Written + "&lang=Farsi")
            << c.DeviceId;
        // Each round builds its own manager, so this one is destroyed and a frame stepped before
        // the next device id is set.
        Engine::Node::Destroy(manager->GetNode());
        world.StepFrame();
    }
}

TEST_F(DiscoveryTest, FallbackProbesTheStoredAddress) {
    ScriptedGamePeer peer;
    // The built-in fallback is another address, so only the stored one reaches the peer.
    Configure([&](ClientSettings& s) {
        s.FallbackServerIP = "127.0.0.2";
        s.FallbackServerPort = UnusedLoopbackPort();
    });
    // Stored before the manager is built, as an earlier run of the client would have left it.
    Engine::Preferences::Shared().SetString("ServerIP", "127.0.0.1");
    Engine::Preferences::Shared().SetInt("ServerPort", peer.Port());
    ServerManager* manager = BuildManager();
    // The fallback is reached only once all three endpoints have failed.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(AnswerEndpoint(i, TransferFailure()));
        world.StepFrame();
    }
    ASSERT_EQ(log.Count("Trying to connect to default IP and Port"), 1);
    EXPECT_EQ(log.Count(Probe("127.0.0.1", peer.Port())), 1);
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 1; }));
    EXPECT_EQ(manager->ServerPort(), peer.Port());
    EXPECT_EQ(log.Count("ServerIPConnection Ping Successfully"), 1);
    // Six seconds outlast the fallback's 5 second wait, which shows that a successful probe also
    // cancels the maintenance message due at its end.
    StepSeconds(6);
    EXPECT_TRUE(flow.Maintenance.empty());
}

TEST_F(DiscoveryTest, BadServerListBodiesCountAsLinksThatDidNotWork) {
    BuildManager();
    // Three ways to be unusable despite status 200: not JSON at all, an IP field that is a string
    // instead of an array, and valid JSON whose top level is not an object.
    const char* bodies[] = {"<html>oops</html>", R"({"IP": "127.0.0.1:2023", "Timeout": 5})", "[1, 2, 3]"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(AnswerEndpoint(i, MakeHttpResponse(200, bodies[i])));
        world.StepFrame();
    }
    EXPECT_EQ(log.Count("This link did not work. Let's try the next one"), 3);
    EXPECT_EQ(log.CountStartingWith("The server list is not usable ("), 3);
    EXPECT_EQ(log.Count("Trying to connect to default IP and Port"), 1);
    EXPECT_EQ(log.CountStartingWith("ServerIPConnection Trying to connect to IP: "), 1); // the fallback only
    // A refused body leaves no partial state behind: neither a server state nor a content host is
    // set.
    EXPECT_FALSE(ServerManager::Instance()->ServerState().has_value());
    EXPECT_FALSE(ServerManager::Instance()->GetCDN().has_value());
}

// One language and the reply text that must be shown while it is selected.
struct MaintenanceCase {
    Services::LocalizedLanguage Language;
    const char* Expected;
};

TEST_F(DiscoveryTest, MaintenanceShowsTheTextOfTheCurrentLanguageAndProbesNothing) {
    const MaintenanceCase cases[] = {
        {Services::LocalizedLanguage::English, "closed for now"},
        {Services::LocalizedLanguage::Farsi, "FA closed"},
    };
    for (const MaintenanceCase& c : cases) {
        SCOPED_TRACE(Services::LanguageName(c.Language));
        // The listed server is really listening, so a probe started by mistake would be accepted
        // and counted below.
        ScriptedGamePeer peer;
        localization->SetLanguage(c.Language);
        const std::size_t requestsBefore = http.RequestedUrls().size();
        ServerManager* manager = BuildManager();
        // The raw string is closed and reopened around the peer's address. The reply carries a
        // usable IP list beside the maintenance flag, so the flag has to win over the list.
        ASSERT_TRUE(AnswerEndpoint(0, MakeHttpResponse(200,
            R"({"IP": [")" + peer.Address() + R"("], "UnderMaintenance": true, "Timeout": 1,
                "MaintenanceMessageFarsi": "FA closed", "MaintenanceMessageEnglish": "closed for now"})")));
        world.StepFrame();
        // The text comes from the reply in the current language, not from the localisation table,
        // whose English row reads "Servers are resting".
        EXPECT_EQ(flow.Maintenance, (std::vector<std::string>{c.Expected}));
        // Twelve seconds go well past the reply's 1 second Timeout and the 5 second request limit,
        // so a next endpoint or a fallback would have shown by now.
        StepSeconds(12);
        EXPECT_EQ(http.RequestedUrls().size(), requestsBefore + 1);
        EXPECT_EQ(log.CountStartingWith("ServerIPConnection Trying"), 0);
        for (ServerIPConnection* slot : manager->ServerIPConnections())
            EXPECT_FALSE(slot->IsActive());
        EXPECT_EQ(peer.Accepted(), 0);

        Engine::Node::Destroy(manager->GetNode());
        world.StepFrame();
        // The recording flow belongs to the fixture and outlives the manager, so its messages must
        // be cleared or the next language would find two.
        flow.Maintenance.clear();
    }
}

TEST_F(DiscoveryTest, OnlyAsManyAddressesAsSlotsAreProbedAndBrokenEntriesAreSkipped) {
    std::vector<std::uint16_t> ports;
    for (int i = 0; i < 5; ++i)
        ports.push_back(UnusedLoopbackPort());
    // Turns an index into an address, so that the order of the probed ports can be compared with
    // the order of the list.
    auto address = [&](int i) { return "127.0.0.1:" + std::to_string(ports[static_cast<std::size_t>(i)]); };
    ServerManager* manager = BuildManager();
    ASSERT_EQ(manager->ServerIPConnections().size(), 3u);

    // Seven entries for three slots: two are malformed and five are good. Broken entries must not
    // use up a slot, so addresses 0, 1 and 2 are probed while 3 and 4 are left out.
    ASSERT_TRUE(AnswerEndpoint(0, MakeHttpResponse(200,
        ServerList({"not an address", address(0), "127.0.0.1:0", address(1), address(2), address(3), address(4)}, 3))));
    world.StepFrame();

    EXPECT_EQ(log.CountStartingWith("ServerIPConnection Trying to connect to IP: "), 3);
    for (int i = 0; i < 3; ++i) {
        const ServerIPConnection* slot = manager->ServerIPConnections()[static_cast<std::size_t>(i)];
        EXPECT_EQ(slot->Ip(), "127.0.0.1");
        EXPECT_EQ(slot->Port(), ports[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(slot->IsActive());
    }
    EXPECT_EQ(log.Count("Skipping a server-list entry that is not host:port: not an address"), 1);
    // Port 0 has the right form but cannot be connected to, so it is skipped just like text
    // without a port.
    EXPECT_EQ(log.Count("Skipping a server-list entry that is not host:port: 127.0.0.1:0"), 1);

    // None answers: after the reply's Timeout the next endpoint is asked.
    StepSeconds(2.8);
    // The reply's Timeout is 3 seconds: at 2.8 the probes still have their chance, and at 3.1
    // discovery has moved on.
    EXPECT_EQ(http.RequestedUrls().size(), 1u);
    StepSeconds(0.3);
    // This message differs from "This link did not work": the list itself was usable, but none of
    // its addresses answered.
    EXPECT_EQ(log.Count("IPs of this link did not work. Let's try the next one"), 1);
    ASSERT_EQ(http.RequestedUrls().size(), 2u);
    EXPECT_EQ(http.RequestedUrls()[1], Link(1) + Query);
}

TEST_F(DiscoveryTest, AListAskingForAnEndlessProbeWaitIsHeldToTheLongestWait) {
    const std::uint16_t silent = UnusedLoopbackPort();
    BuildManager();
    // 2147483647 is the largest signed 32-bit integer; taken as seconds it would hold discovery on
    // this one list for decades.
    ASSERT_TRUE(AnswerEndpoint(0,
        MakeHttpResponse(200, ServerList({"127.0.0.1:" + std::to_string(silent)}, 2147483647))));
    world.StepFrame();

    // Stops half a second short of the cap, and the next step ends half a second past it, so the
    // wait is shown to be neither cut early nor left unlimited.
    StepSeconds(ServerManager::MaxProbeWaitSeconds - 0.5);
    EXPECT_EQ(http.RequestedUrls().size(), 1u);
    StepSeconds(1);
    EXPECT_EQ(log.Count("IPs of this link did not work. Let's try the next one"), 1);
    ASSERT_EQ(http.RequestedUrls().size(), 2u);
}

TEST_F(DiscoveryTest, AServerListLargerThanItsLimitIsRefusedAndTheNextEndpointAsked) {
    BuildManager();
    // The limit has to travel with the request, so that the HTTP client knows it before the body
    // arrives.
    ASSERT_EQ(http.Requests()[0].MaxBodyBytes, ServerManager::ServerListMaxBodyBytes);
    // Trailing spaces are legal after a JSON value, so the body stays a valid list and its size is
    // the only reason to refuse it.
    ASSERT_TRUE(AnswerEndpoint(0,
        MakeHttpResponse(200, ServerList({"127.0.0.1:2023"}, 3) + std::string(ServerManager::ServerListMaxBodyBytes, ' '))));
    world.StepFrame();
    EXPECT_EQ(log.Count("This link did not work. Let's try the next one"), 1);
    ASSERT_EQ(http.RequestedUrls().size(), 2u);
}

TEST_F(DiscoveryTest, AServerListIsLoggedOnOneLineAndCut) {
    BuildManager();
    // The newline would let the rest of the body pass for a separate error entry if it were
    // written to the log as it is.
    const std::string forged = "{\"IP\": []}\n[error] forged line";
    ASSERT_TRUE(AnswerEndpoint(0, MakeHttpResponse(200, forged + std::string(5000, 'x'))));
    world.StepFrame();
    // The newline is written as an escape, and only the first kilobyte of the body is kept.
    const std::string shown = "{\"IP\": []}\\n[error] forged line" + std::string(Log::PrintableLimit - forged.size(), 'x');
    // The limit counts bytes of the body, not written characters: the 30 bytes of the forged text
    // use up 30 of it although the newline is written as two characters. The total in brackets is
    // that of the whole body, 30 + 5000 = 5030.
    EXPECT_EQ(log.Count(shown + "... (" + std::to_string(forged.size() + 5000) + " bytes)"), 1);
}

TEST_F(DiscoveryTest, TwoProbesAnsweringInOneFrameChooseTheFirstAndCloseEveryProbe) {
    ScriptedGamePeer first;
    ScriptedGamePeer second;
    // Holding the answers lets both probes reach the same stage, so that the test and not socket
    // timing decides when they arrive.
    first.HoldPings(true);
    second.HoldPings(true);
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(AnswerEndpoint(0,
        MakeHttpResponse(200, ServerList({first.Address(), second.Address()}, 5, {"cdn-first", "cdn-second"}))));
    ASSERT_TRUE(StepUntil([&] { return first.CountReceived("PingRequest") == 1 && second.CountReceived("PingRequest") == 1; }));

    // The slots are fetched now because the manager's list is empty once a probe has won.
    ServerIPConnection* slot0 = manager->ServerIPConnections()[0];
    ServerIPConnection* slot1 = manager->ServerIPConnections()[1];
    first.ReleaseHeldPings();
    second.ReleaseHeldPings();
    // WaitUntil is used here and not StepUntil because a stepped frame would drain whichever
    // answer came first and the tie would be lost.
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        return slot0->Connection()->QueuedCallbacks() > 0 && slot1->Connection()->QueuedCallbacks() > 0;
    }));
    world.StepFrame(); // both answers are drained in this one frame

    // The second answer is already queued when the first one wins, yet it must not report a
    // success of its own or replace the chosen address.
    EXPECT_EQ(log.Count("ServerIPConnection Ping Successfully"), 1);
    EXPECT_TRUE(manager->IsAuthenticated());
    EXPECT_EQ(manager->ServerPort(), first.Port());
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("ServerPort"), first.Port());
    EXPECT_EQ(manager->GetCDN(), std::optional<std::string>("cdn-first"));
    EXPECT_TRUE(manager->ServerIPConnections().empty());

    // A late answer changes nothing.
    manager->OnServerConnected("127.0.0.1", second.Port());
    // Reporting the other server by hand after the choice leaves the port as it was: the first
    // answer is final.
    EXPECT_EQ(manager->ServerPort(), first.Port());

    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 1; }));
    EXPECT_TRUE(first.WaitForAccepted(2));
    EXPECT_EQ(first.Accepted(), 2); // the probe, then the real connection
    EXPECT_TRUE(second.WaitForAccepted(1));
    EXPECT_EQ(second.Accepted(), 1);
    // The probes' connections are closed rather than left open.
    EXPECT_TRUE(StepUntil([&] { return first.OpenClients() == 1 && second.OpenClients() == 0; }));

    // Discovery that was waiting on the reply's Timeout ends without asking the next endpoint.
    StepSeconds(6);
    EXPECT_EQ(http.RequestedUrls().size(), 1u);
    EXPECT_EQ(log.Count("IPs of this link did not work. Let's try the next one"), 0);
}

TEST_F(DiscoveryTest, TheContentHostIsTheOneListedBesideTheAddressThatAnswered) {
    // The dead address stands first in the list, so simply taking the first content host would
    // give cdn-dead and fail the test.
    const std::uint16_t dead = UnusedLoopbackPort();
    ScriptedGamePeer live;
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(AnswerEndpoint(0, MakeHttpResponse(200,
        ServerList({"127.0.0.1:" + std::to_string(dead), live.Address()}, 5, {"cdn-dead", "cdn-live"}))));
    ASSERT_TRUE(StepUntil([&] { return manager->IsAuthenticated(); }));
    EXPECT_EQ(manager->ServerPort(), live.Port());
    EXPECT_EQ(manager->GetCDN(), std::optional<std::string>("cdn-live"));
    // Both addresses are probed at once; the dead one's refusal may come before the live one wins or not at
    // all, since the winner retires the other probes.
    EXPECT_EQ(log.Count(Probe("127.0.0.1", dead)), 1);
    EXPECT_LE(log.Count("ServerIPConnection Connection Failed"), 1);
    // The order is checked for the live address only, since the dead probe's lines may fall
    // anywhere between these.
    EXPECT_TRUE(log.InOrder({Probe("127.0.0.1", live.Port()), "ServerIPConnection Connected to 127.0.0.1",
        "ServerIPConnection Ping player...", "ServerIPConnection Ping Successfully"}));
}

TEST_F(DiscoveryTest, WithoutANetworkProbesOpenNoConnection) {
    ScriptedGamePeer peer;
    device.Reachable = false;
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(AnswerEndpoint(0, MakeHttpResponse(200, ServerList({peer.Address()}, 1))));
    world.StepFrame();
    // The attempt is still logged: the lack of a network stops the connection from being opened,
    // not the probe from being started.
    EXPECT_EQ(log.Count(Probe("127.0.0.1", peer.Port())), 1);
    // The condition cannot hold, so this just steps frames for 100 real milliseconds to give an
    // unwanted connection time to reach the peer. The result is ignored on purpose.
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(peer.Accepted(), 0);
    EXPECT_FALSE(manager->IsAuthenticated());
}

// Pairs the state of the internet flag with the outcome: maintenance when the internet works,
// since the fault then lies with the server, and reconnecting when it does not.
struct FailureCase {
    bool Internet;
    bool ExpectMaintenance;
};

TEST_F(DiscoveryTest, ConnectionFailureOnTheLoadingScreenDependsOnTheInternetCheck) {
    const FailureCase cases[] = {{true, true}, {false, false}};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Internet ? "internet" : "offline");
        const std::uint16_t dead = UnusedLoopbackPort();
        Configure([&](ClientSettings& s) {
            s.ConnectToLocalServer = true;
            s.LocalServerPort = dead;
        });
        // The flag is static, so it is set in each round before the manager is built; otherwise
        // the failure would be judged by what the previous round left.
        InternetConnectionManager::HasInternetConnection = c.Internet;
        // The log covers both rounds, so this round's lines are counted from here.
        const int failuresBefore = log.Count("Failed Connection");
        const int attemptsBefore = log.Count("Reconnecting...");
        ServerManager* manager = BuildManager();
        ASSERT_TRUE(StepUntil([&] { return log.Count("Failed Connection") > failuresBefore; }));
        // Long enough for the attempt made at once and the one 2 seconds later, but short of a
        // third at the same interval.
        StepSeconds(3);
        if (c.ExpectMaintenance) {
            EXPECT_EQ(flow.Maintenance, (std::vector<std::string>{"Servers are resting"}));
            EXPECT_FALSE(manager->IsReconnecting());
            EXPECT_EQ(log.Count("Reconnecting..."), attemptsBefore);
        } else {
            EXPECT_TRUE(flow.Maintenance.empty());
            EXPECT_TRUE(manager->IsReconnecting());
            EXPECT_TRUE(dialog->IsConnectionLostShown());
            EXPECT_EQ(log.Count("Reconnecting..."), attemptsBefore + 2); // at once, then 2 seconds later
        }
        Engine::Node::Destroy(manager->GetNode());
        world.StepFrame();
        flow.Maintenance.clear();
    }
}

TEST_F(DiscoveryTest, ManualConnectUsesTheEnteredAddressOnly) {
    ScriptedGamePeer peer;
    Configure([](ClientSettings& s) { s.AutoConnect = false; });
    Engine::Node* controls = world.Root().CreateChild("ManualConnect");
    auto* ip = controls->CreateChild("IP")->AddComponent<Engine::InputField>();
    auto* port = controls->CreateChild("Port")->AddComponent<Engine::InputField>();
    auto* button = controls->CreateChild("Connect")->AddComponent<Engine::Button>();
    // Hidden beforehand, so that finding it active later proves the manager showed it.
    button->GetNode()->SetActive(false);

    // Built directly rather than through BuildManager, which steps a frame itself: the controls
    // must be in place before that first frame runs the manager's start.
    ServerManager* manager = ServerManager::Build(world.GetWorld());
    manager->SetManualConnectControls(ip, port, button);
    world.StepFrame();
    EXPECT_TRUE(button->GetNode()->ActiveSelf());
    EXPECT_TRUE(ip->GetNode()->ActiveSelf());
    StepSeconds(1);
    EXPECT_TRUE(http.RequestedUrls().empty());

    ip->SetText("127.0.0.1");
    // 70000 is above 65535, the highest port. The click is still delivered, but no connection is
    // created and the controls stay up for another try.
    port->SetText("70000");
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(manager->Connection(), nullptr);
    EXPECT_TRUE(button->GetNode()->ActiveSelf());

    port->SetText(std::to_string(peer.Port()));
    EXPECT_TRUE(button->Click());
    // An accepted address hides the controls at once, before the connection has been made.
    EXPECT_FALSE(button->GetNode()->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return flow.AuthenticationStarts == 1; }));
    EXPECT_TRUE(peer.WaitForAccepted(1));
    EXPECT_EQ(peer.Accepted(), 1);
    // Manual connection skips discovery from start to end, so not even the successful path asks an
    // endpoint.
    EXPECT_TRUE(http.RequestedUrls().empty());
}

} // namespace
} // namespace Quillmere::Account::Testing
