// Reading the server list: addresses, the reply's members and their types, and the content host lookup.

#include "client/account/connection/ServerAddress.h"
#include "client/account/connection/ServerStateHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quillmere::Account {
namespace {

// One input and its outcome; nullopt means that Parse must refuse the text.
struct AddressCase {
    const char* Text;
    std::optional<ServerAddress> Expected;
};

TEST(ServerAddressTest, ReadsHostColonPortAndRejectsEverythingElse) {
    // The port has to be plain digits from 1 to 65535: 65535 passes while 0, 65536, signs and
    // inner spaces fail, and a leading zero is dropped, so 02023 reads as 2023. An IPv6 host needs
    // brackets, which are removed from Host; without them, as in ::1:2023, the text is refused.
    const AddressCase cases[] = {
        {"127.0.0.1:2023", ServerAddress{"127.0.0.1", 2023}},
        {"game.example.org:1", ServerAddress{"game.example.org", 1}},
        {"host:65535", ServerAddress{"host", 65535}},
        {"[::1]:2023", ServerAddress{"::1", 2023}},
        {"host:02023", ServerAddress{"host", 2023}},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:99999999999", std::nullopt},
        {"host:-5", std::nullopt},
        {"host:+5", std::nullopt},
        {"host:20 23", std::nullopt},
        {"host:", std::nullopt},
        {":2023", std::nullopt},
        {"host", std::nullopt},
        {"", std::nullopt},
        {"::1:2023", std::nullopt},
        {"[]:2023", std::nullopt},
        {"[::1:2023", std::nullopt},
        {"bad host:2023", std::nullopt},
        {"host/path:2023", std::nullopt},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<ServerAddress> parsed = ServerAddress::Parse(c.Text);
        // This has to stop the test on a mismatch: past it, a parsed value implies an expected
        // one, so reading c.Expected below is valid.
        ASSERT_EQ(parsed.has_value(), c.Expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->Host, c.Expected->Host);
            EXPECT_EQ(parsed->Port, c.Expected->Port);
        }
    }
}

// Format adds the brackets that Parse needs around a host containing colons, so fe80::2 with port
// 7 survives the round trip as [fe80::2]:7.
TEST(ServerAddressTest, FormatGivesBackWhatParseReads) {
    EXPECT_EQ(ServerAddress::Format("10.0.0.1", 80), "10.0.0.1:80");
    EXPECT_EQ(ServerAddress::Format("::1", 2023), "[::1]:2023");
    const auto parsed = ServerAddress::Parse(ServerAddress::Format("fe80::2", 7));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Host, "fe80::2");
}

// The body also carries a member called Other that the state has no field for; it must not make
// the parse fail.
TEST(ServerStateHelperTest, ReadsEveryMemberByName) {
    const auto state = ServerStateHelper::Parse(R"({
        "IP": ["10.0.0.1:2023", "10.0.0.2:2024"], "CDN": ["cdn-a", "cdn-b"], "UnderMaintenance": true,
        "Timeout": 7, "MaintenanceMessageFarsi": "fa", "MaintenanceMessageEnglish": "en", "Other": {"x": 1}})");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->IP, (std::vector<std::string>{"10.0.0.1:2023", "10.0.0.2:2024"}));
    EXPECT_EQ(state->CDN, (std::vector<std::string>{"cdn-a", "cdn-b"}));
    EXPECT_TRUE(state->UnderMaintenance);
    EXPECT_EQ(state->Timeout, 7);
    EXPECT_EQ(state->MaintenanceMessageFarsi, "fa");
    EXPECT_EQ(state->MaintenanceMessageEnglish, "en");
}

// A null member must give the same result as a missing one, not a type error: empty lists, false,
// 0 and an empty text.
TEST(ServerStateHelperTest, AbsentAndNullMembersTakeTheirEmptyValue) {
    for (const char* body : {"{}", R"({"IP": null, "CDN": null, "UnderMaintenance": null, "Timeout": null})"}) {
        SCOPED_TRACE(body);
        const auto state = ServerStateHelper::Parse(body);
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->IP.empty());
        EXPECT_TRUE(state->CDN.empty());
        EXPECT_FALSE(state->UnderMaintenance);
        EXPECT_EQ(state->Timeout, 0);
        EXPECT_EQ(state->MaintenanceMessageEnglish, "");
    }
}

// A body that must be refused, with the reason the parser has to report for it.
struct BadBodyCase {
    const char* Body;
    ServerListError Reason;
};

TEST(ServerStateHelperTest, RefusesBodiesThatAreNotTheReplyObject) {
    // The rows follow three stages: text that is not complete JSON, valid JSON whose top level is
    // no object, and an object with a member of the wrong type. No conversion is made, so 1 is not
    // true and "5" is not 5. The two large timeouts are plus and minus 2^32, which would become 0
    // if cut to 32 bits; they must be refused instead.
    const BadBodyCase cases[] = {
        {"", ServerListError::NotJson},
        {"<html>502 Bad Gateway</html>", ServerListError::NotJson},
        {R"({"IP": ["a:1"])", ServerListError::NotJson},
        {"[]", ServerListError::NotAnObject},
        {"\"IP\"", ServerListError::NotAnObject},
        {"42", ServerListError::NotAnObject},
        {R"({"IP": "10.0.0.1:2023"})", ServerListError::WrongType},
        {R"({"IP": [1, 2]})", ServerListError::WrongType},
        {R"({"IP": ["a:1", null]})", ServerListError::WrongType},
        {R"({"CDN": {"a": 1}})", ServerListError::WrongType},
        {R"({"UnderMaintenance": "true"})", ServerListError::WrongType},
        {R"({"UnderMaintenance": 1})", ServerListError::WrongType},
        {R"({"Timeout": "5"})", ServerListError::WrongType},
        {R"({"Timeout": 2.5})", ServerListError::WrongType},
        {R"({"Timeout": 4294967296})", ServerListError::WrongType},
        {R"({"Timeout": -4294967296})", ServerListError::WrongType},
        {R"({"MaintenanceMessageFarsi": 3})", ServerListError::WrongType},
        {R"({"MaintenanceMessageEnglish": ["x"]})", ServerListError::WrongType},
    };
    for (const BadBodyCase& c : cases) {
        SCOPED_TRACE(c.Body);
        const auto state = ServerStateHelper::Parse(c.Body);
        // Error() is read next, so a body that parsed by mistake has to end the test here.
        ASSERT_FALSE(state);
        EXPECT_EQ(state.Error().Reason, c.Reason) << ServerListErrorName(state.Error().Reason);
    }
}

// A host and port to look up, with the content host expected, or nullopt when there is none.
struct CdnCase {
    const char* Ip;
    int Port;
    std::optional<std::string> Expected;
};

TEST(ServerStateHelperTest, GetCDNUsesTheIndexOfTheExactAddress) {
    ServerStateHelper state;
    state.IP = {"10.0.0.1:2023", "10.0.0.2:2023", "[::1]:2023", "10.0.0.4:2023"};
    state.CDN = {"cdn-one", "cdn-two", "cdn-six"};
    const CdnCase cases[] = {
        {"10.0.0.1", 2023, "cdn-one"},
        {"10.0.0.2", 2023, "cdn-two"},
        {"::1", 2023, "cdn-six"},
        {"10.0.0.2", 2024, std::nullopt},  // another port is another address
        {"10.0.0.3", 2023, std::nullopt},  // not listed
        {"10.0.0.4", 2023, std::nullopt},  // listed, but CDN has no entry at its index
        {"10.0.0.1:2023", 0, std::nullopt},
    };
    for (const CdnCase& c : cases) {
        SCOPED_TRACE(std::string(c.Ip) + " " + std::to_string(c.Port));
        // Both sides are optionals, so a missing host compares equal to an expected nullopt.
        EXPECT_EQ(state.GetCDN(c.Ip, c.Port), c.Expected);
    }
}

} // namespace
} // namespace Quillmere::Account
