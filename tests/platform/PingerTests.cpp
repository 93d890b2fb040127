/*
 * Exercises echo requests at three levels: the ICMP pinger against loopback, one operation
 * completed by hand, and the scripted fake. Ping hands back a shared operation, and the tests poll
 * IsDone before they read Failure and Time. A Time of 1 or more means that a reply came, while
 * zero or less covers both pending and failed operations. Tests that need a reply from a real
 * socket skip themselves where neither socket kind can be opened.
 */
#include "platform/net/FakePinger.h"
#include "platform/net/IcmpPinger.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>

namespace Quillmere::Platform {
namespace {

bool WaitDone(const PingOperation& operation) {
    return TestSupport::WaitUntil([&] { return operation.IsDone(); });
}

// The kernel lists one address per line as 32 hex digits without colons, so ::1 is 31 zeros and a
// 1 at the start of a line. If the file cannot be opened, no line is read and the answer is false.
bool HasIpv6Loopback() {
    std::ifstream interfaces("/proc/net/if_inet6");
    std::string line;
    while (std::getline(interfaces, line))
        if (line.rfind("00000000000000000000000000000001", 0) == 0)
            return true;
    return false;
}

struct LoopbackCase {
    const char* Address;
    int Family;
};

class IcmpLoopbackTest : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(IcmpLoopbackTest, EchoReportsAPositiveRoundTrip) {
    const LoopbackCase& c = GetParam();
    const IcmpSocketKind kind = IcmpPinger::AvailableSocketKind(c.Family);
    if (kind == IcmpSocketKind::None)
        GTEST_SKIP() << "neither a ping socket nor a raw ICMP socket can be opened here (no permission)";
    // An ICMPv6 socket can open on a machine without ::1, so the socket check alone does not show
    // that the echo can succeed.
    if (c.Family == AF_INET6 && !HasIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback address";

    IcmpPinger pinger;
    auto operation = pinger.Ping(c.Address);
    ASSERT_TRUE(WaitDone(*operation));
    EXPECT_EQ(operation->Failure(), PingFailure::None)
        << PingFailureName(operation->Failure()) << " with a " << IcmpSocketKindName(kind) << " socket";
    EXPECT_GE(operation->Time(), 1);
}

INSTANTIATE_TEST_SUITE_P(Loopback, IcmpLoopbackTest,
                         ::testing::Values(LoopbackCase{"127.0.0.1", AF_INET}, LoopbackCase{"::1", AF_INET6}));

TEST(IcmpPingerTest, SeveralEchoesAtOnceEachGetTheirOwnReply) {
    if (IcmpPinger::AvailableSocketKind(AF_INET) == IcmpSocketKind::None)
        GTEST_SKIP() << "neither a ping socket nor a raw ICMP socket can be opened here (no permission)";
    IcmpPinger pinger;
    std::vector<std::shared_ptr<PingOperation>> operations;
    // All eight are started before the first wait. They share one address, so a reply cannot be
    // matched to its operation by address alone.
    for (int i = 0; i < 8; ++i)
        operations.push_back(pinger.Ping("127.0.0.1"));
    for (auto& operation : operations) {
        ASSERT_TRUE(WaitDone(*operation));
        EXPECT_EQ(operation->Failure(), PingFailure::None);
        EXPECT_GE(operation->Time(), 1);
    }
}

TEST(IcmpPingerTest, NonNumericAddressesFailClearly) {
    IcmpPinger pinger;
    for (const char* address : {"", "localhost", "example.invalid", "127.0.0.1; rm -rf /", "300.1.1.1"}) {
        auto operation = pinger.Ping(address);
        ASSERT_TRUE(WaitDone(*operation)) << address;
        EXPECT_EQ(operation->Failure(), PingFailure::InvalidAddress) << address;
        EXPECT_LE(operation->Time(), 0) << address;
    }
}

TEST(IcmpPingerTest, EchoNotBackWithinTheTimeOutFails) {
    if (IcmpPinger::AvailableSocketKind(AF_INET) == IcmpSocketKind::None)
        GTEST_SKIP() << "neither a ping socket nor a raw ICMP socket can be opened here (no permission)";
    // With a limit of zero even a loopback reply comes too late, which reaches the time-out path
    // without a long wait.
    IcmpPinger pinger(IcmpPingerSettings{std::chrono::milliseconds(0), 4});
    auto operation = pinger.Ping("127.0.0.1");
    ASSERT_TRUE(WaitDone(*operation));
    EXPECT_EQ(operation->Failure(), PingFailure::TimedOut);
    EXPECT_LE(operation->Time(), 0);
}

TEST(PingOperationTest, SubMillisecondEchoStillReportsOne) {
    PingOperation operation("127.0.0.1");
    EXPECT_FALSE(operation.IsDone());
    EXPECT_LE(operation.Time(), 0);
    // A measured 0 ms is raised to 1, since a Time of zero or less would read as no reply.
    operation.Succeed(0);
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Time(), 1);
}

TEST(FakePingerTest, ScriptedAndHeldPings) {
    FakePinger pinger;
    pinger.SetResult("10.0.0.1", 23);
    // A scripted 0 finishes the ping as failed, whereas an address with no script stays pending
    // until Complete is called for it.
    pinger.SetResult("10.0.0.2", 0);
    auto answered = pinger.Ping("10.0.0.1");
    auto failed = pinger.Ping("10.0.0.2");
    auto held = pinger.Ping("10.0.0.3");
    EXPECT_TRUE(answered->IsDone());
    EXPECT_EQ(answered->Time(), 23);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_LE(failed->Time(), 0);
    EXPECT_FALSE(held->IsDone());
    EXPECT_TRUE(pinger.Complete("10.0.0.3", 7));
    EXPECT_EQ(held->Time(), 7);
    // The first Complete used up the held ping, so a second one finds nothing to finish and
    // returns false.
    EXPECT_FALSE(pinger.Complete("10.0.0.3", 7));
    EXPECT_EQ(pinger.PingedAddresses().size(), 3u);
}

} // namespace
} // namespace Quillmere::Platform
