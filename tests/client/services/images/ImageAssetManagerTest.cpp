#include "ImageCacheFixture.h"

#include "client/services/images/MaterialRenderer.h"
#include "client/services/images/RemoteSprites.h"
#include "platform/Services.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

namespace Quillmere::Services::Testing {
namespace {

using ::testing::Contains;
using Platform::HttpResponse;
using Platform::HttpTransferResult;
using Platform::MakeHttpResponse;

const std::string Address = "http://pictures.example.com/avatars/7.svg";

const std::string NoUrl = "Url has not been set. Use 'load' funtion to set image url.";
const std::string BadUrl = "Url is not correct.";
const std::string NoTarget = "Target has not been set. Use 'into' function to set target component.";
const std::string LoadFailed = "Loading image file has been failed.";

using Events = std::vector<std::string>;
const Events Shown{"start", "downloaded", "loaded", "end"};

bool ShowsPicture(const Engine::Image* image, float width, float height) {
    const Engine::SpriteRef& sprite = image->GetSprite();
    return sprite && sprite->Size.x == width && sprite->Size.y == height &&
           sprite->Name.rfind(RemoteSprites::NamePrefix, 0) == 0;
}

// ---- one download for loads of one address --------------------------------------------------------------

struct Spellings {
    std::string First;
    std::string Second;
    std::string Normalised;
};

void PrintTo(const Spellings& value, std::ostream* out) { *out << value.First << " / " << value.Second; }

class SharedDownloadTest : public ImageCacheTest, public ::testing::WithParamInterface<Spellings> {};

TEST_P(SharedDownloadTest, LoadsOfOneAddressShareOneDownloadAndAllShowThePicture) {
    const Spellings& spellings = GetParam();
    Engine::Image* first = session->AddImage("First");
    Engine::Image* second = session->AddImage("Second");
    Engine::Image* late = session->AddImage("Late");
    Hooks firstHooks, secondHooks, lateHooks;

    firstHooks.Attach(ImageAssetManager::get()).load(spellings.First).into(first).setFadeTime(0).start();
    secondHooks.Attach(ImageAssetManager::get()).load(spellings.Second).into(second).setFadeTime(0).start();
    World().StepFrames(3);
    // A load started while the download runs joins it as well.
    lateHooks.Attach(ImageAssetManager::get()).load(spellings.First).into(late).setFadeTime(0).start();

    ASSERT_EQ(Http().RequestedUrls(), std::vector<std::string>{spellings.Normalised});
    EXPECT_TRUE(ImageAssetManager::IsUnderProcess(ImageAssetManager::CreateMD5(spellings.Normalised)));
    ASSERT_TRUE(Http().Complete(spellings.Normalised, MakeHttpResponse(200, RedPicture)));
    World().StepFrame();

    for (const Engine::Image* image : {first, second, late})
        EXPECT_TRUE(ShowsPicture(image, 4, 2)) << image->GetNode()->Name();
    EXPECT_EQ(firstHooks.Events, Shown);
    EXPECT_EQ(secondHooks.Events, Shown);
    EXPECT_EQ(lateHooks.Events, Shown);
    EXPECT_EQ(ImageAssetManager::UnderProcessCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(spellings.Normalised)));
    EXPECT_EQ(Http().RequestedUrls().size(), 1u);

    // The renderer finds the decoded pixels under the sprite's name.
    auto pixels = RemoteSprites::Pixels(first->GetSprite()->Name);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->Rgba.size(), 4u * 2u * 4u);
    EXPECT_EQ(pixels->Rgba[0], 255);
    EXPECT_EQ(pixels->Rgba[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SharedDownloadTest,
    ::testing::Values(Spellings{Address, Address, Address},
                      Spellings{"HTTP://Pictures.Example.COM:80/avatars/7.svg",
                                " http://pictures.example.com/avatars/x/../7.svg", Address}));

// ---- the cache -------------------------------------------------------------------------------------------

TEST_F(ImageCacheTest, ALoadAfterARestartUsesTheCachedFileWithoutARequest) {
    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    ImageAssetManager::get().load(Address).into(session->AddImage("Before")).setFadeTime(0).start();
    World().StepFrames(2);
    ASSERT_EQ(Http().RequestedUrls().size(), 1u);
    // The file is named by the uppercase MD5 of the address and holds the downloaded bytes as they came.
    std::ifstream stored(directory.Path() / "ImageAssetManager" / "F305BF17A741AD48CC570ADFF00BF65D", std::ios::binary);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), RedPicture);

    Restart();
    Engine::Image* image = session->AddImage("After");
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(0).start();
    World().StepFrame();

    EXPECT_TRUE(Http().RequestedUrls().empty());
    EXPECT_TRUE(ShowsPicture(image, 4, 2));
    EXPECT_EQ(hooks.Events, Shown);
    EXPECT_EQ(ImageAssetManager::filePath(), (directory.Path() / "ImageAssetManager").string() + "/");
}

struct CacheCase {
    bool Cached;
    bool FileKept;
    std::size_t RequestsForTwoLoads;
};

void PrintTo(const CacheCase& value, std::ostream* out) { *out << (value.Cached ? "cached" : "not cached"); }

class CacheSettingTest : public ImageCacheTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CacheSettingTest, TheFileIsKeptOnlyWhenCached) {
    const CacheCase& test = GetParam();
    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    for (const char* name : {"First", "Second"}) {
        Engine::Image* image = session->AddImage(name);
        ImageAssetManager::get().load(Address).into(image).setFadeTime(0).setCached(test.Cached).start();
        World().StepFrames(2);
        EXPECT_TRUE(ShowsPicture(image, 4, 2)) << name;
        EXPECT_EQ(std::filesystem::exists(CacheFileOf(Address)), test.FileKept) << name;
    }
    EXPECT_EQ(Http().RequestedUrls().size(), test.RequestsForTwoLoads);
}

INSTANTIATE_TEST_SUITE_P(Settings, CacheSettingTest,
    ::testing::Values(CacheCase{true, true, 1}, CacheCase{false, false, 2}));

TEST_F(ImageCacheTest, EveryAddressIsStoredUnderItsKeyInsideTheCacheDirectory) {
    const std::vector<std::string> addresses{
        "http://example.com/../../../../etc/passwd",
        "http://example.com/%2e%2e/%2e%2e/outside",
        "http://example.com/a\\..\\..\\..\\outside",
        "http://example.com/pic?file=../../../outside#../x",
        "http://example.com/" + std::string(1000, '/') + "deep",
    };
    for (const std::string& address : addresses)
        ImageAssetManager::get().load(address).into(session->AddImage("Image")).setFadeTime(0).start();
    for (const std::string& requested : Http().RequestedUrls())
        Http().Complete(requested, MakeHttpResponse(200, RedPicture));
    World().StepFrames(2);

    std::vector<std::string> top;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
        top.push_back(entry.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"ImageAssetManager"});
    const std::vector<std::string> entries = CacheEntries();
    EXPECT_EQ(entries.size(), addresses.size());
    for (const std::string& name : entries)
        EXPECT_TRUE(std::regex_match(name, std::regex("[0-9A-F]{32}"))) << name;
}

TEST_F(ImageCacheTest, ClearingRemovesOneFileOrTheWholeCache) {
    const std::string other = "http://pictures.example.com/other.svg";
    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    Http().SetResponse(other, MakeHttpResponse(200, BluePicture));
    for (const std::string& address : {Address, other})
        ImageAssetManager::get().load(address).into(session->AddImage("Image")).setFadeTime(0).start();
    World().StepFrames(2);
    ASSERT_EQ(CacheEntries().size(), 2u);

    // Any spelling of the address clears its file.
    ImageAssetManager::ClearCache("HTTP://PICTURES.example.com/avatars/7.svg");
    EXPECT_FALSE(std::filesystem::exists(CacheFileOf(Address)));
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(other)));

    ImageAssetManager::ClearAllCachedFiles();
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "ImageAssetManager"));
    EXPECT_THAT(log.Tagged(),
        Contains("debug [ImageAssetManager] Cached file has been cleared: HTTP://PICTURES.example.com/avatars/7.svg"));
    EXPECT_THAT(log.Tagged(), Contains("debug [ImageAssetManager] All ImageAssetManager cached files has been cleared."));

    // A load after clearing downloads again and recreates the directory.
    ImageAssetManager::get().load(Address).into(session->AddImage("Again")).setFadeTime(0).start();
    World().StepFrames(2);
    EXPECT_EQ(Http().RequestedUrls().size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(Address)));
}

TEST_F(ImageCacheTest, ClearingLogsNothingWhileGlobalLogsAreOff) {
    ImageAssetManager::ENABLE_GLOBAL_LOGS = false;
    ImageAssetManager::ClearCache(Address);
    ImageAssetManager::ClearAllCachedFiles();
    ImageAssetManager::ENABLE_GLOBAL_LOGS = true;
    EXPECT_EQ(CacheLines(), std::vector<std::string>{});
}

// ---- failures --------------------------------------------------------------------------------------------

HttpResponse Failed(HttpTransferResult result, std::string text) {
    HttpResponse response;
    response.Result = result;
    response.ErrorText = std::move(text);
    return response;
}

struct HttpFailure {
    std::string Name;
    HttpResponse Response;
    std::string Message;
};

void PrintTo(const HttpFailure& value, std::ostream* out) { *out << value.Name; }

class HttpFailureTest : public ImageCacheTest, public ::testing::WithParamInterface<HttpFailure> {};

TEST_P(HttpFailureTest, AFailedDownloadEndsEveryLoadOnTheErrorPathAndCachesNothing) {
    const HttpFailure& failure = GetParam();
    const Engine::SpriteRef loading = Engine::MakeSprite("loading");
    const Engine::SpriteRef broken = Engine::MakeSprite("broken");
    Engine::Image* withPlaceholder = session->AddImage("WithPlaceholder");
    Engine::Image* without = session->AddImage("Without");
    Hooks placeholderHooks, plainHooks;

    ImageAssetManager& placed = placeholderHooks.Attach(ImageAssetManager::get())
        .load(Address).into(withPlaceholder).setFadeTime(0)
        .setLoadingPlaceholder(loading).setErrorPlaceholder(broken);
    placed.start();
    ImageAssetManager& plain = plainHooks.Attach(ImageAssetManager::get()).load(Address).into(without).setFadeTime(0);
    plain.start();
    EXPECT_EQ(withPlaceholder->GetSprite(), loading);

    ASSERT_TRUE(Http().Complete(Address, failure.Response));
    World().StepFrame();

    const std::string expected = "Error while downloading the image : " + failure.Message;
    EXPECT_EQ(placeholderHooks.Errors, std::vector<std::string>{expected});
    EXPECT_EQ(plainHooks.Errors, std::vector<std::string>{expected});
    // The error placeholder is shown like a picture; without one the load just ends.
    EXPECT_EQ(withPlaceholder->GetSprite(), broken);
    EXPECT_EQ(placeholderHooks.Events, (Events{"start", "error", "loaded", "end"}));
    EXPECT_TRUE(placed.Success());
    EXPECT_EQ(without->GetSprite(), nullptr);
    EXPECT_EQ(plainHooks.Events, (Events{"start", "error", "end"}));
    EXPECT_FALSE(plain.Success());
    EXPECT_TRUE(CacheEntries().empty());
    EXPECT_EQ(ImageAssetManager::UnderProcessCount(), 0u);

    // Nothing was kept, so the next load asks again.
    ImageAssetManager::get().load(Address).into(session->AddImage("Retry")).start();
    EXPECT_EQ(Http().RequestedUrls().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Replies, HttpFailureTest,
    ::testing::Values(HttpFailure{"NotFound", MakeHttpResponse(404, "missing"), "HTTP/1.1 404"},
                      HttpFailure{"ServerError", MakeHttpResponse(500, RedPicture), "HTTP/1.1 500"},
                      HttpFailure{"Refused", Failed(HttpTransferResult::ConnectionError, "Connection refused"),
                                  "Connection refused"},
                      HttpFailure{"TimedOutWithoutText", Failed(HttpTransferResult::TimedOut, ""), "TimedOut"}),
    [](const ::testing::TestParamInfo<HttpFailure>& named) { return named.param.Name; });

struct Undecodable {
    std::string Name;
    std::string Body;
};

void PrintTo(const Undecodable& value, std::ostream* out) { *out << value.Name; }

class UndecodableTest : public ImageCacheTest, public ::testing::WithParamInterface<Undecodable> {};

TEST_P(UndecodableTest, ADownloadThatIsNotAPictureFailsAndIsNotCached) {
    const Engine::SpriteRef broken = Engine::MakeSprite("broken");
    Engine::Image* image = session->AddImage("Image");
    Engine::Image* joined = session->AddImage("Joined");
    Hooks hooks, joinedHooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(0).setErrorPlaceholder(broken).start();
    joinedHooks.Attach(ImageAssetManager::get()).load(Address).into(joined).setFadeTime(0).start();

    ASSERT_TRUE(Http().Complete(Address, MakeHttpResponse(200, GetParam().Body)));
    World().StepFrame();

    EXPECT_EQ(hooks.Errors, std::vector<std::string>{LoadFailed});
    EXPECT_EQ(joinedHooks.Errors, std::vector<std::string>{LoadFailed});
    EXPECT_EQ(image->GetSprite(), broken);
    EXPECT_EQ(joined->GetSprite(), nullptr);
    EXPECT_TRUE(CacheEntries().empty());

    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    Engine::Image* retry = session->AddImage("Retry");
    ImageAssetManager::get().load(Address).into(retry).setFadeTime(0).start();
    World().StepFrame();
    EXPECT_EQ(Http().RequestedUrls().size(), 2u);
    EXPECT_TRUE(ShowsPicture(retry, 4, 2));
}

INSTANTIATE_TEST_SUITE_P(Bodies, UndecodableTest,
    ::testing::Values(Undecodable{"Text", "<html>Service unavailable</html>"},
                      Undecodable{"Empty", ""},
                      Undecodable{"TruncatedPng", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}),
    [](const ::testing::TestParamInfo<Undecodable>& named) { return named.param.Name; });

TEST_F(ImageCacheTest, ACachedFileThatNoLongerDecodesIsDroppedAndDownloadedAgain) {
    std::filesystem::create_directories(CacheFileOf(Address).parent_path());
    std::ofstream(CacheFileOf(Address), std::ios::binary) << "damaged on disk";
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(session->AddImage("Image")).setFadeTime(0).start();

    EXPECT_TRUE(Http().RequestedUrls().empty());
    EXPECT_EQ(hooks.Errors, std::vector<std::string>{LoadFailed});
    EXPECT_FALSE(std::filesystem::exists(CacheFileOf(Address)));

    ImageAssetManager::get().load(Address).into(session->AddImage("Again")).setFadeTime(0).start();
    EXPECT_EQ(Http().RequestedUrls().size(), 1u);
}

struct StartFailure {
    std::string Name;
    std::string Url;
    bool WithTarget;
    std::string Message;
};

void PrintTo(const StartFailure& value, std::ostream* out) { *out << value.Name; }

class StartFailureTest : public ImageCacheTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, ALoadThatCannotStartEndsOnTheErrorPathWithoutARequest) {
    const StartFailure& failure = GetParam();
    Hooks hooks;
    ImageAssetManager& worker = hooks.Attach(ImageAssetManager::get()).load(failure.Url);
    if (failure.WithTarget)
        worker.into(session->AddImage("Image"));
    worker.start();

    EXPECT_EQ(hooks.Errors, std::vector<std::string>{failure.Message});
    EXPECT_EQ(hooks.Events, (Events{"error", "end"}));
    EXPECT_TRUE(Http().RequestedUrls().empty());
    // The worker's node goes half a second after the end.
    World().StepSeconds(0.45);
    EXPECT_EQ(LiveWorkers(), 1u);
    World().StepSeconds(0.1);
    EXPECT_EQ(LiveWorkers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Configurations, StartFailureTest,
    ::testing::Values(StartFailure{"NoUrl", "", true, NoUrl},
                      StartFailure{"Relative", "avatars/7.svg", true, BadUrl},
                      StartFailure{"NoHost", "http:///avatars/7.svg", true, BadUrl},
                      StartFailure{"OtherScheme", "file:///etc/passwd", true, BadUrl},
                      StartFailure{"PortTooLarge", "http://example.com:70000/a.svg", true, BadUrl},
                      StartFailure{"HostWithBlank", "http://exa mple.com/a.svg", true, BadUrl},
                      StartFailure{"TooLong", "http://example.com/" + std::string(5000, 'a'), true, BadUrl},
                      StartFailure{"NoTarget", Address, false, NoTarget}),
    [](const ::testing::TestParamInfo<StartFailure>& named) { return named.param.Name; });

TEST_F(ImageCacheTest, WithoutPlatformServicesALoadEndsOnTheErrorPath) {
    ImageAssetServices::Uninstall();
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(session->AddImage("Image")).start();
    EXPECT_EQ(hooks.Errors, std::vector<std::string>{"Image services have not been installed."});
    EXPECT_EQ(ImageAssetManager::filePath(), "");
}

TEST_F(ImageCacheTest, WithNothingInstalledTheProcessServicesServe) {
    ImageAssetServices::Uninstall();
    Platform::Services& process = Platform::Services::Current();
    const Platform::Services saved = process;
    process.Http = &session->http;
    process.Files = &session->files;
    process.Pictures = &session->decoder;

    Engine::Image* image = session->AddImage("Image");
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(0).start();
    const bool requested = Http().Complete(Address, MakeHttpResponse(200, RedPicture));
    World().StepFrame();
    const std::string cacheDirectory = ImageAssetManager::filePath();
    process = saved;

    ASSERT_TRUE(requested);
    EXPECT_EQ(hooks.Events, Shown);
    EXPECT_TRUE(ShowsPicture(image, 4, 2));
    EXPECT_EQ(cacheDirectory, (directory.Path() / "ImageAssetManager").string() + "/");
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(Address)));
}

TEST_F(ImageCacheTest, ATargetThatGoesDuringTheDownloadEndsTheLoadWithoutShowing) {
    Engine::Image* image = session->AddImage("Image");
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(0)
        .setErrorPlaceholder(Engine::MakeSprite("broken")).start();
    Engine::Node::Destroy(image->GetNode());
    World().StepFrame();

    Http().Complete(Address, MakeHttpResponse(200, RedPicture));
    World().StepFrame();
    EXPECT_EQ(hooks.Errors, std::vector<std::string>{NoTarget});
    EXPECT_EQ(hooks.Events, (Events{"start", "downloaded", "error", "end"}));
    // The download itself was good, so it serves the next load.
    EXPECT_TRUE(std::filesystem::exists(CacheFileOf(Address)));
}

TEST_F(ImageCacheTest, WhenTheDownloadingWorkerGoesAJoinedLoadDownloadsForItself) {
    Engine::Image* image = session->AddImage("Image");
    ImageAssetManager& downloader = ImageAssetManager::get().load(Address).into(session->AddImage("Gone")).setFadeTime(0);
    downloader.start();
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(0).start();
    ASSERT_EQ(Http().RequestedUrls().size(), 1u);

    Engine::Node::Destroy(downloader.GetNode());
    World().StepFrame();
    EXPECT_EQ(Http().RequestedUrls().size(), 2u);
    EXPECT_TRUE(ImageAssetManager::IsUnderProcess(ImageAssetManager::CreateMD5(Address)));

    // The abandoned request answers first and is ignored; the new one brings the picture.
    ASSERT_TRUE(Http().Complete(Address, MakeHttpResponse(200, BluePicture)));
    ASSERT_TRUE(Http().Complete(Address, MakeHttpResponse(200, RedPicture)));
    World().StepFrame();
    EXPECT_TRUE(ShowsPicture(image, 4, 2));
    EXPECT_EQ(hooks.Events, Shown);
}

// ---- showing ---------------------------------------------------------------------------------------------

TEST_F(ImageCacheTest, ThePictureFadesInToTheElementsOwnAlpha) {
    Engine::Image* image = session->AddImage("Image", 0.8f);
    Hooks hooks;
    hooks.Attach(ImageAssetManager::get()).load(Address).into(image).setFadeTime(1).start();
    Http().Complete(Address, MakeHttpResponse(200, RedPicture));
    World().StepFrame();
    ASSERT_TRUE(ShowsPicture(image, 4, 2));
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);

    World().StepSeconds(0.5);
    EXPECT_NEAR(image->Alpha(), 0.4f, 0.8f / 60.0f + 1e-4f);
    EXPECT_EQ(hooks.Events, (Events{"start", "downloaded"}));

    World().StepSeconds(0.55);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.8f);
    EXPECT_EQ(hooks.Events, Shown);
}

struct RendererCase {
    std::string Name;
    bool HasColor;
    bool FadesIn;
};

void PrintTo(const RendererCase& value, std::ostream* out) { *out << value.Name; }

class RendererTargetTest : public ImageCacheTest, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(RendererTargetTest, APictureOnAMaterialFadesOnlyThroughItsColour) {
    const RendererCase& test = GetParam();
    auto* renderer = World().Root().CreateChild("Board")->AddComponent<MaterialRenderer>();
    if (test.HasColor)
        renderer->GetMaterial().SetColor("_Color", {1, 1, 1, 0.5f});
    const Engine::SpriteRef loading = Engine::MakeSprite("loading");
    Hooks hooks;
    ImageAssetManager& worker = hooks.Attach(ImageAssetManager::get())
        .load(Address).into(renderer).setFadeTime(0.5f).setLoadingPlaceholder(loading);
    worker.start();
    EXPECT_EQ(worker.GetRendererType(), ImageAssetManager::RendererType::Renderer);
    EXPECT_EQ(renderer->GetMaterial().MainTexture(), loading);

    Http().Complete(Address, MakeHttpResponse(200, BluePicture));
    World().StepFrame();
    const Engine::SpriteRef& texture = renderer->GetMaterial().MainTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Size.x, 3);
    EXPECT_EQ(hooks.Events.back() == "end", !test.FadesIn);

    World().StepSeconds(0.6);
    EXPECT_EQ(hooks.Events, Shown);
    EXPECT_EQ(renderer->GetMaterial().HasProperty("_Color"), test.HasColor);
    if (test.HasColor) {
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetColor("_Color")->a, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Materials, RendererTargetTest,
    ::testing::Values(RendererCase{"WithColour", true, true}, RendererCase{"WithoutColour", false, false}),
    [](const ::testing::TestParamInfo<RendererCase>& named) { return named.param.Name; });

TEST_F(ImageCacheTest, ProgressIsReportedEveryFrameAndEndsAtOneHundred) {
    Hooks hooks;
    ImageAssetManager& worker = hooks.Attach(ImageAssetManager::get()).load(Address).into(session->AddImage("Image")).setFadeTime(0);
    worker.start();
    Http().Progress(Address, 250, 1000);
    World().StepFrame();
    EXPECT_EQ(worker.Progress(), 25);
    Http().Progress(Address, 999, 1000);
    World().StepFrame();
    EXPECT_EQ(worker.Progress(), 99);
    Http().Complete(Address, MakeHttpResponse(200, RedPicture));
    World().StepFrame();

    EXPECT_EQ(hooks.Progress, (std::vector<int>{0, 25, 99, 100}));
}

TEST_F(ImageCacheTest, ANodeOfAFinishedLoadGoesHalfASecondLater) {
    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    ImageAssetManager::get().load(Address).into(session->AddImage("Image")).setFadeTime(0).start();
    World().StepFrame();
    EXPECT_EQ(LiveWorkers(), 1u);
    World().StepSeconds(0.45);
    EXPECT_EQ(LiveWorkers(), 1u);
    World().StepSeconds(0.1);
    EXPECT_EQ(LiveWorkers(), 0u);
}

// ---- log lines -------------------------------------------------------------------------------------------

TEST_F(ImageCacheTest, ALoggedDownloadWritesItsStepsInOrder) {
    Http().SetResponse(Address, MakeHttpResponse(200, RedPicture));
    ImageAssetManager::get().setEnableLog(true).load(Address).into(session->AddImage("Avatar"))
        .setFadeTime(0).setCached(false).setLoadingPlaceholder(Engine::MakeSprite("loading")).start();
    World().StepFrame();

    const std::vector<std::string> expected{
        "debug [ImageAssetManager] Logging enabled : True",
        "debug [ImageAssetManager] Url set : " + Address,
        "debug [ImageAssetManager] Target as UIImage set : Avatar",
        "debug [ImageAssetManager] Fading time set : 0",
        "debug [ImageAssetManager] Cache enabled : False",
        "debug [ImageAssetManager] Loading placeholder has been set.",
        "debug [ImageAssetManager] Start Working.",
        "debug [ImageAssetManager] Download started.",
        "debug [ImageAssetManager] Downloading progress : 0%",
        "debug [ImageAssetManager] Downloading progress : 100%",
        "debug [ImageAssetManager] Start loading image.",
        "debug [ImageAssetManager] Image has been loaded.",
        "debug [ImageAssetManager] Operation has been finished.",
    };
    EXPECT_EQ(CacheLines(), expected);
}

TEST_F(ImageCacheTest, EveryBuilderCallOfALoggedLoadWritesItsLine) {
    using Configure = std::function<void(ImageAssetManager&)>;
    struct Case {
        const char* Name;
        Configure Apply;
        std::string Line; // the whole line, or its fixed start where a value follows
    };
    auto* renderer = World().Root().CreateChild("Board")->AddComponent<MaterialRenderer>();
    const std::vector<Case> cases{
        {"renderer target", [renderer](ImageAssetManager& w) { w.into(renderer); },
            "debug [ImageAssetManager] Target as Renderer set : Board"},
        {"start action", [](ImageAssetManager& w) { w.withStartAction([] {}); },
            "debug [ImageAssetManager] On start action set : "},
        {"downloaded action", [](ImageAssetManager& w) { w.withDownloadedAction([] {}); },
            "debug [ImageAssetManager] On downloaded action set : "},
        {"progress action", [](ImageAssetManager& w) { w.withDownloadProgressChangedAction([](int) {}); },
            "debug [ImageAssetManager] On download progress changed action set : "},
        {"loaded action", [](ImageAssetManager& w) { w.withLoadedAction([] {}); },
            "debug [ImageAssetManager] On loaded action set : "},
        {"error action", [](ImageAssetManager& w) { w.withErrorAction([](const std::string&) {}); },
            "debug [ImageAssetManager] On error action set : "},
        {"end action", [](ImageAssetManager& w) { w.withEndAction([] {}); },
            "debug [ImageAssetManager] On end action set : "},
        {"error placeholder", [](ImageAssetManager& w) { w.setErrorPlaceholder(Engine::MakeSprite("broken")); },
            "debug [ImageAssetManager] Error placeholder has been set."},
        {"cache kept", [](ImageAssetManager& w) { w.setCached(true); }, "debug [ImageAssetManager] Cache enabled : True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ImageAssetManager& worker = ImageAssetManager::get().setEnableLog(true);
        log.Clear();
        c.Apply(worker);
        const std::vector<std::string> lines = CacheLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.Line, 0), 0u) << lines[0];
    }
}

TEST_F(ImageCacheTest, ACachedFileThatCannotBeRemovedIsReportedOnTheErrorLine) {
    // Something that is not a file stands where the address's cache file would be.
    std::filesystem::create_directories(CacheFileOf(Address) / "inside");
    ImageAssetManager::ClearCache(Address);
    bool reported = false;
    for (const std::string& line : log.Tagged())
        reported = reported || line.rfind("error [ImageAssetManager] Error while removing cached file: ", 0) == 0;
    EXPECT_TRUE(reported);
    EXPECT_THAT(log.Tagged(), ::testing::Not(Contains(
        "debug [ImageAssetManager] Cached file has been cleared: " + Address)));
}

TEST_F(ImageCacheTest, LoadsWithoutLoggingWriteNoLinesEvenOnErrors) {
    Http().SetResponse(Address, MakeHttpResponse(404, ""));
    ImageAssetManager::get().load(Address).setFadeTime(2).into(session->AddImage("Image")).start();
    ImageAssetManager::get().load("not an address").into(session->AddImage("Other")).start();
    World().StepFrames(3);
    EXPECT_EQ(CacheLines(), std::vector<std::string>{});
}

TEST_F(ImageCacheTest, ALoggedErrorWritesTheErrorLine) {
    ImageAssetManager::get().setEnableLog(true).load("not an address").into(session->AddImage("Image")).start();
    EXPECT_THAT(log.Tagged(), Contains("error [ImageAssetManager] Error : " + BadUrl));
}

// ---- cache keys ------------------------------------------------------------------------------------------

TEST(ImageCacheKeyTest, KeysAreTheUppercaseMd5OfTheAddress) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
    };
    for (const auto& [input, key] : cases)
        EXPECT_EQ(ImageAssetManager::CreateMD5(input), key) << input;
    // Characters outside ASCII count as "?", one per character.
    EXPECT_EQ(ImageAssetManager::CreateMD5("http://example.com/\xD9\x85\xD9\x86"),
              ImageAssetManager::CreateMD5("http://example.com/??"));
}

} // namespace
} // namespace Quillmere::Services::Testing
