/*
 * Runs the image cache over real HTTP against a loopback server, checking that two loads of one
 * picture cost a single request, that an absent path reports an error, and that a new session on
 * the same directory needs no further request. Worker threads fetch and the dispatcher holds their
 * results until the pump, a system of the world, hands them over, so nothing arrives unless the
 * world is stepped.
 */
#include "ImageCacheFixture.h"
#include "LoopbackHttpServer.h"

#include "platform/http/CurlHttpClient.h"
#include "tests/support/Waiting.h"

namespace Quillmere::Services::Testing {
namespace {

// The client's real HTTP stack against a server on loopback: libcurl on its worker threads, results
// handed to the frame through the dispatcher.
struct RealSession {
    explicit RealSession(const std::filesystem::path& dataDirectory) : files(dataDirectory) {
        world->AddSystem(&pump, Platform::DispatcherPump::Order);
        ImageAssetServices::Install(http, files, decoder);
    }
    // Runs before any member is destroyed, so the services are uninstalled while the client, files
    // and decoder they were given still exist.
    ~RealSession() { ImageAssetServices::Uninstall(); }

    // Declared before the client and the pump, which are both built on it, and so destroyed after
    // them.
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http{dispatcher, Platform::CurlHttpClientSettings{2, std::chrono::seconds(5)}};
    Platform::DataFiles files;
    Engine::Sdl::SdlPictureDecoder decoder;
    Platform::DispatcherPump pump{dispatcher};
    Engine::Testing::HeadlessWorld world;
};

TEST(ImageCacheLocalServerTest, PicturesComeOverHttpOnceAndFromTheCacheAfterARestart) {
    Log::SetConsole(false);
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Listening());
    server.Serve("/images/avatar.svg", RedPicture);
    TemporaryDirectory directory;
    const std::string picture = server.Url("/images/avatar.svg");

    {
        RealSession session(directory.Path());
        auto* first = session.world.Root().CreateChild("First")->AddComponent<Engine::Image>();
        auto* second = session.world.Root().CreateChild("Second")->AddComponent<Engine::Image>();
        Hooks missing;
        ImageAssetManager::get().load(picture).into(first).setFadeTime(0).start();
        ImageAssetManager::get().load(picture).into(second).setFadeTime(0).start();
        missing.Attach(ImageAssetManager::get()).load(server.Url("/images/none.svg"))
            .into(session.world.Root().CreateChild("Missing")->AddComponent<Engine::Image>()).start();

        // Waits for the failed load too, since the three loads may finish in any order.
        ASSERT_TRUE(TestSupport::StepUntil(session.world, [&] { return first->GetSprite() && second->GetSprite() && !missing.Errors.empty(); }));
        EXPECT_EQ(first->GetSprite()->Size.x, 4);
        // The same pointer, not just an equal picture: both images share one sprite.
        EXPECT_EQ(first->GetSprite(), second->GetSprite());
        EXPECT_EQ(server.Hits("/images/avatar.svg"), 1);
        EXPECT_EQ(missing.Errors, std::vector<std::string>{"Error while downloading the image : HTTP/1.1 404"});
    }

    // The first session has ended with its block, so its destructor cannot uninstall the services
    // installed here.
    RealSession restarted(directory.Path());
    auto* image = restarted.world.Root().CreateChild("Again")->AddComponent<Engine::Image>();
    ImageAssetManager::get().load(picture).into(image).setFadeTime(0).start();
    ASSERT_TRUE(TestSupport::StepUntil(restarted.world, [&] { return image->GetSprite() != nullptr; }));
    // The server has counted since the first session, so still 1 means the restart sent no request
    // for the picture.
    EXPECT_EQ(server.Hits("/images/avatar.svg"), 1);
    Log::SetConsole(true);
}

} // namespace
} // namespace Quillmere::Services::Testing
