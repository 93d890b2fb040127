// The peer under TLS against a loopback server whose certificates the test makes: the chain must be trusted
// and the certificate must carry the configured server name.

#include "client/transport/TcpPeer.h"
#include "messages/Records.h"
#include "tests/client/transport/LoopbackServer.h"
#include "tests/client/transport/TestCertificates.h"
#include "tests/client/transport/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Networking::Testing {
namespace {

// Goes into the certificates as the DNS name and into the case table as the configured name, so
// both sides compare the same string.
constexpr const char* ServerName = "quillmere.test";

// Member order matters: initializers run in declaration order, and Server and AuthorityFile both
// read Authority. The rogue authority is a temporary, so its certificate never reaches a trust
// file.
struct Pki {
    CertificateAndKey Authority = MakeAuthority("Quillmere Test Authority");
    CertificateAndKey Server = MakeServerCertificate(Authority, ServerName);
    // Signed by an authority that nobody trusts.
    CertificateAndKey RogueServer = MakeServerCertificate(MakeAuthority("Rogue Authority"), ServerName);
    std::string AuthorityFile = WriteTemporaryFile("quillmere-test-ca", Authority.CertificatePem);

    ~Pki() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(AuthorityFile, ignored);
    }
};

// The key must belong to the certificate loaded just before it, since OpenSSL rejects a mismatched
// pair and asio turns that into an exception.
std::shared_ptr<asio::ssl::context> ServerContext(const CertificateAndKey& certificate) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    context->use_certificate_chain(asio::buffer(certificate.CertificatePem));
    context->use_private_key(asio::buffer(certificate.KeyPem), asio::ssl::context::pem);
    return context;
}

struct TlsCase {
    const char* Name;
    bool RogueCertificate;
    std::string ConfiguredName; // empty: the host connected to
    bool Connects;
};

// The certificates are made once and shared by every case, while log and journal are fresh for
// each one.
class TcpPeerTlsTest : public ::testing::TestWithParam<TlsCase> {
protected:
    static void SetUpTestSuite() { pki = new Pki(); }
    static void TearDownTestSuite() {
        delete pki;
        pki = nullptr;
    }

    // These settings are static on TcpPeer and would otherwise leak into later tests, such as the
    // plain one below that relies on TLS being off.
    void TearDown() override {
        TcpPeer::UseSSL = false;
        TcpPeer::SetTlsSettings({});
    }

    static Pki* pki;
    LogCapture log;
    Journal journal;
};

Pki* TcpPeerTlsTest::pki = nullptr;

TEST_P(TcpPeerTlsTest, ConnectsOnlyToATrustedCertificateWithTheRightName) {
    const TlsCase& tls = GetParam();
    // The rogue certificate carries the same names as the good one, so only its signer can make
    // that case fail.
    LoopbackServer server(ServerContext(tls.RogueCertificate ? pki->RogueServer : pki->Server));
    TcpPeer::UseSSL = true;
    TcpPeer::SetTlsSettings({tls.ConfiguredName, pki->AuthorityFile});

    auto peer = std::make_unique<TcpPeer>();
    peer->OnConnect.Add([this] { journal.Note("connect"); });
    peer->OnConnectFailed.Add([this] { journal.Note("connect failed"); });
    peer->Connect("127.0.0.1", server.Port(), 2000);
    // Either outcome adds one entry, so a wrong result shows up in the comparisons below instead
    // of as a timeout.
    ASSERT_TRUE(journal.WaitForSize(1));

    if (!tls.Connects) {
        EXPECT_EQ(journal.Entries(), std::vector<std::string>{"connect failed"});
        const auto lines = log.Lines();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
            [](const std::string& line) { return line.rfind("Connection failed : ", 0) == 0; }));
        EXPECT_FALSE(peer->IsConnected());
        return;
    }

    ASSERT_EQ(journal.Entries(), std::vector<std::string>{"connect"});
    ASSERT_TRUE(server.WaitForClient(WaitLimit));
    // The stream carries frames both ways.
    peer->Request<Models::PingRequest, Models::PingResponse>(Models::PingRequest{},
        [this](std::shared_ptr<Models::ErrorMessage>, std::shared_ptr<Models::PingResponse> reply) {
            journal.Note(reply && reply->HasConnection ? "pong" : "bad pong");
        });
    ASSERT_TRUE(server.WaitForFrames(1, WaitLimit));
    EXPECT_EQ(server.Frames()[0].Id, 1);
    Models::PingResponse pong;
    pong.HasConnection = true;
    // The reply is addressed with the negated request id: request 1 is answered by -1.
    server.Write(MessageFrame(-1, &pong));
    EXPECT_TRUE(journal.WaitFor("pong"));
}

INSTANTIATE_TEST_SUITE_P(Certificates, TcpPeerTlsTest,
    ::testing::Values(
        TlsCase{"TrustedWithTheConfiguredName", false, ServerName, true},
        TlsCase{"TrustedWithTheAddressConnectedTo", false, "", true},
        TlsCase{"TrustedForAnotherName", false, "other.test", false},
        TlsCase{"SignedByAnUntrustedAuthority", true, ServerName, false}),
    [](const ::testing::TestParamInfo<TlsCase>& testCase) { return std::string(testCase.param.Name); });

TEST(TcpPeerPlainTest, ATlsServerDoesNotAnswerAPlainClient) {
    // Plain TCP is the default: a client that does not speak TLS gets no frames from a TLS server.
    LogCapture log;
    Journal journal;
    Pki local;
    LoopbackServer server(ServerContext(local.Server));
    // Declared last, the peer is destroyed first, while the journal its handlers capture by
    // reference still exists.
    auto peer = std::make_unique<TcpPeer>();
    peer->OnConnect.Add([&] { journal.Note("connect"); });
    peer->OnDisconnect.Add([&] { journal.Note("disconnect"); });
    peer->Connect("127.0.0.1", server.Port(), 2000);
    ASSERT_TRUE(journal.WaitFor("connect"));
    // The request puts non-TLS bytes on the wire, which is what makes the server's handshake fail.
    // No reply is expected, hence the null callback.
    peer->Request<Models::PingRequest, Models::PingResponse>(Models::PingRequest{}, nullptr);
    // The server takes the frame for a broken handshake and hangs up.
    EXPECT_TRUE(journal.WaitFor("disconnect"));
    EXPECT_TRUE(server.HandshakeFailed());
}

} // namespace
} // namespace Quillmere::Networking::Testing
