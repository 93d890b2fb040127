/*
 * Checks how picture addresses move from a game server to the content host, first on
 * RewriteToContentHost alone, then through SetSprite. The SetSprite tests install a host source
 * where they need one, set the sprite, read the requested addresses from the fixture's HTTP
 * double, complete the request by hand and step the world. Nothing arrives until a test calls
 * Complete, so each can look at the state before and after.
 */
#include "ImageCacheFixture.h"

namespace Quillmere::Services::Testing {
namespace {

using Platform::MakeHttpResponse;

struct Rewrite {
    std::string Url;
    std::string Host;
    std::string Expected;
};

TEST(ProjectExtensionsRewriteTest, AddressAndPortTextIsReplacedByTheContentHost) {
    const std::vector<Rewrite> cases{
        {"http://10.0.0.7:2023/images/a.png", "cdn.example.com", "http://cdn.example.com/images/a.png"},
        {"https://192.168.100.200:8443/x", "pictures.example.com:8080", "https://pictures.example.com:8080/x"},
        {"http://1.2.3.4:80/a?mirror=5.6.7.8:9", "cdn", "http://cdn/a?mirror=cdn"},
        // Only an IPv4 address with a port is a game server's address.
        {"http://10.0.0.7/images/a.png", "cdn", "http://10.0.0.7/images/a.png"},
        {"http://game.example.com:2023/a.png", "cdn", "http://game.example.com:2023/a.png"},
        {"http://1234.2.3.4:80/a", "cdn", "http://1234.2.3.4:80/a"},
        // The host is taken as it is written, never as a replacement pattern.
        {"http://1.2.3.4:80/a", "$&.$1$$", "http://$&.$1$$/a"},
        {"http://1.2.3.4:80/a", "", "http://1.2.3.4:80/a"},
        {"http://1.2.3.4:" + std::string(5000, '9') + "/a", "cdn", "http://1.2.3.4:" + std::string(5000, '9') + "/a"},
    };
    for (const Rewrite& test : cases)
        EXPECT_EQ(ProjectExtensions::RewriteToContentHost(test.Url, test.Host), test.Expected) << test.Url;
}

// HasSource false installs no source at all, while true with an empty Host installs one that knows
// no host. Both must request Url unchanged.
struct SetSpriteCase {
    std::string Name;
    bool HasSource;
    std::optional<std::string> Host;
    std::string Url;
    std::string Requested;
};

// googletest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const SetSpriteCase& value, std::ostream* out) { *out << value.Name; }

// ImageCacheTest is a plain fixture, so the parameter is mixed in here; TEST_F can still use the
// base.
class SetSpriteTest : public ImageCacheTest, public ::testing::WithParamInterface<SetSpriteCase> {};

TEST_P(SetSpriteTest, ServerPicturesAreFetchedFromTheContentHostWhenOneIsKnown) {
    const SetSpriteCase& test = GetParam();
    if (test.HasSource)
        ProjectExtensions::SetCdnSource([host = test.Host] { return host; });
    Engine::Image* image = session->AddImage("Avatar", 0.6f);
    ProjectExtensions::SetSprite(image, test.Url);

    // ASSERT ends the test here if the request is wrong, before a completion for an address nobody
    // asked for.
    ASSERT_EQ(Http().RequestedUrls(), std::vector<std::string>{test.Requested});
    Http().Complete(test.Requested, MakeHttpResponse(200, RedPicture));
    World().StepFrame();
    // Shown at once, without a fade, and cached.
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Size.x, 4);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.6f);
    // The cache file belongs to the address requested after the rewrite, not to test.Url.
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(test.Requested)));
}

INSTANTIATE_TEST_SUITE_P(Hosts, SetSpriteTest,
    ::testing::Values(
        SetSpriteCase{"KnownHost", true, "cdn.example.com", "http://10.0.0.7:2023/images/a.png",
                      "http://cdn.example.com/images/a.png"},
        SetSpriteCase{"NoHostKnown", true, std::nullopt, "http://10.0.0.7:2023/images/a.png",
                      "http://10.0.0.7:2023/images/a.png"},
        SetSpriteCase{"NoSource", false, std::nullopt, "http://10.0.0.7:2023/images/a.png",
                      "http://10.0.0.7:2023/images/a.png"},
        SetSpriteCase{"NamedHostStays", true, "cdn.example.com", "http://Game.example.com:2023/a.png",
                      "http://game.example.com:2023/a.png"}),
    [](const ::testing::TestParamInfo<SetSpriteCase>& named) { return named.param.Name; });

TEST_F(ImageCacheTest, AnEmptyServerAddressShowsNothing) {
    // A host is known here, so the missing request comes from the empty address alone.
    ProjectExtensions::SetCdnSource([] { return std::optional<std::string>("cdn.example.com"); });
    Engine::Image* image = session->AddImage("Avatar");
    ProjectExtensions::SetSprite(image, "");
    EXPECT_TRUE(Http().RequestedUrls().empty());
    EXPECT_EQ(LiveWorkers(), 0u);
}

TEST_F(ImageCacheTest, TheCompletionFormKeepsTheAddressAndRunsOnceShown) {
    ProjectExtensions::SetCdnSource([] { return std::optional<std::string>("cdn.example.com"); });
    Engine::Image* image = session->AddImage("Avatar");
    int completed = 0;
    const std::string url = "http://10.0.0.7:2023/images/a.png";
    // With a known content host this overload still requests the address as given, unlike the form
    // without a callback. The sprite must already be set when the callback runs.
    ProjectExtensions::SetSprite(image, url, [&] {
        EXPECT_TRUE(image->GetSprite());
        ++completed;
    });
    ASSERT_EQ(Http().RequestedUrls(), std::vector<std::string>{url});
    Http().Complete(url, MakeHttpResponse(200, RedPicture));
    // Further frames give a second call the chance to show up in the count.
    World().StepFrames(3);
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace Quillmere::Services::Testing
