// The server list, geo-IP and picture endpoints, over loopback HTTP.

#include "tests/server/TestSupport.h"

#include "server/HttpEndpoints.h"
#include "server/ImageLibrary.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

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
        ImageLibrary images(folder.Path() / "images");
        ASSERT_TRUE(images.Populate());
        endpoints = std::make_unique<HttpEndpoints>(options, 4321, std::move(images));
        ASSERT_TRUE(endpoints->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", endpoints->Port());
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(5, 0);
    }

    TemporaryDirectory folder;
    ServerOptions options;
    std::unique_ptr<HttpEndpoints> endpoints;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpEndpointsTest, ServerListPointsAtTheGamePortOnBothPaths) {
    for (const char* path : {"/AppServer/Quillmere/index.php?version=1.0&market=CafeBazaar&deviceId=x&lang=Farsi",
                             "/wordpress/AppServer/Quillmere/index.php"}) {
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 200);
        const nlohmann::json body = nlohmann::json::parse(response->body);
        EXPECT_EQ(body["IP"], nlohmann::json::array({"127.0.0.1:4321"}));
        EXPECT_EQ(body["CDN"], nlohmann::json::array({"127.0.0.1:" + std::to_string(endpoints->Port())}));
        EXPECT_EQ(body["UnderMaintenance"], true);
        EXPECT_EQ(body["Timeout"], options.ServerListTimeoutSeconds);
        EXPECT_EQ(body["MaintenanceMessageEnglish"], "back soon");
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
    EXPECT_NE(svg->body.find("<svg"), std::string::npos);

    auto png = client->Get("/images/coin.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(HttpEndpointsTest, NoRequestReachesOutsideThePicturesFolder) {
    std::ofstream(folder.Path() / "secret.svg") << "<svg>secret</svg>";
    std::filesystem::create_symlink(folder.Path() / "secret.svg", folder.Path() / "images" / "link.svg");
    for (const char* path : {"/images/../secret.svg", "/images/%2e%2e/secret.svg", "/images/..%2fsecret.svg",
                             "/images/link.svg", "/images//etc/passwd", "/images/missing.svg", "/images/.hidden.svg",
                             "/images/booster_3.svg.txt", "/images/a%00.svg"}) {
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_NE(response->status, 200) << path;
        EXPECT_EQ(response->body.find("secret"), std::string::npos) << path;
    }
}

TEST(ImageLibraryTest, AcceptsOnlyPlainPictureNames) {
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
