#pragma once
// A headless world on the virtual clock with the image cache on a scripted HTTP client, a private data
// directory and the real picture decoder, so that bytes that are not a picture really fail to decode.

#include "client/services/images/ImageAssetManager.h"
#include "client/services/images/ImageAssetServices.h"
#include "client/services/images/ProjectExtensions.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "engine/ui/Image.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/DispatcherPump.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/files/DataFiles.h"
#include "platform/http/FakeHttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {

// A small picture the decoder accepts: 4 x 2 pixels of red.
inline const std::string RedPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"2\">"
    "<rect width=\"4\" height=\"2\" fill=\"#ff0000\"/></svg>";
// Another one, 3 x 3, to tell pictures apart.
inline const std::string BluePicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"3\">"
    "<rect width=\"3\" height=\"3\" fill=\"#0000ff\"/></svg>";

using TestSupport::TemporaryDirectory;

// One run of the client: a world, its HTTP client and the data directory. A second session on the same
// directory is the client after a restart.
struct Session {
    explicit Session(const std::filesystem::path& dataDirectory) : files(dataDirectory) {
        world->AddSystem(&pump, Platform::DispatcherPump::Order);
        ImageAssetServices::Install(http, files, decoder);
    }
    ~Session() { ImageAssetServices::Uninstall(); }

    Engine::Image* AddImage(const std::string& name, float alpha = 1) {
        auto* image = world.Root().CreateChild(name)->AddComponent<Engine::Image>();
        image->SetAlpha(alpha);
        return image;
    }

    Platform::MainThreadDispatcher dispatcher;
    Platform::FakeHttpClient http{dispatcher};
    Platform::DataFiles files;
    Engine::Sdl::SdlPictureDecoder decoder;
    Platform::DispatcherPump pump{dispatcher};
    Engine::Testing::HeadlessWorld world;
};

// What one load reported through its hooks, in order.
struct Hooks {
    std::vector<std::string> Events;
    std::vector<int> Progress;
    std::vector<std::string> Errors;

    ImageAssetManager& Attach(ImageAssetManager& worker) {
        return worker.withStartAction([this] { Events.push_back("start"); })
            .withDownloadedAction([this] { Events.push_back("downloaded"); })
            .withDownloadProgressChangedAction([this](int percent) { Progress.push_back(percent); })
            .withLoadedAction([this] { Events.push_back("loaded"); })
            .withErrorAction([this](const std::string& message) {
                Events.push_back("error");
                Errors.push_back(message);
            })
            .withEndAction([this] { Events.push_back("end"); });
    }
};

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProjectExtensions::SetCdnSource(nullptr);
        session = std::make_unique<Session>(directory.Path());
    }
    void TearDown() override {
        session.reset();
        ProjectExtensions::SetCdnSource(nullptr);
    }

    // The client after a restart: a new world, HTTP client and services on the same data directory.
    void Restart() {
        session.reset();
        session = std::make_unique<Session>(directory.Path());
    }

    Platform::FakeHttpClient& Http() { return session->http; }
    Engine::Testing::HeadlessWorld& World() { return session->world; }

    std::filesystem::path CacheFileOf(const std::string& normalisedUrl) const {
        return directory.Path() / "ImageAssetManager" / ImageAssetManager::CreateMD5(normalisedUrl);
    }
    std::vector<std::string> CacheEntries() const {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(directory.Path() / "ImageAssetManager", error), end;
             !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        return names;
    }
    // The image cache's own lines, without what the decoder or the file layer may add.
    std::vector<std::string> CacheLines() const {
        std::vector<std::string> own;
        for (const std::string& line : log.Tagged())
            if (line.find("[ImageAssetManager]") != std::string::npos)
                own.push_back(line);
        return own;
    }
    // Every node of the screen that still carries a worker.
    std::size_t LiveWorkers() {
        return World().Root().GetComponentsInChildren<ImageAssetManager>(true).size();
    }

    // Declared first: it hears the session's lines until the session is gone.
    TestSupport::LogCapture log;
    TemporaryDirectory directory;
    std::unique_ptr<Session> session;
};

} // namespace Quillmere::Services::Testing
