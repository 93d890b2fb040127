/*
 * Runs the whole set of platform services in headless mode, with files in a temporary directory
 * and short advert timings. Nothing advances by itself here: Update moves the adverts forward and
 * collects ended child processes, and Drain on the dispatcher delivers the sign-in result. The
 * tests therefore drive frames or drain the queue before they look at what the callbacks captured.
 */
#include "platform/PlatformServices.h"

#include "platform/device/DeviceIdentifier.h"
#include "platform/open/ProcessLauncher.h"
#include "platform/open/RecordingUrlOpener.h"
#include "platform/picture/FakePictureDecoder.h"

#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace Quillmere::Platform {
namespace {

using TestSupport::TemporaryDirectory;

// Leaving the address out keeps HeadlessGoogleAddress empty; only the sign-in test supplies one.
// The fixed seed and the short delays let the advert test finish within a known number of frames.
PlatformSettings Headless(const std::filesystem::path& directory, std::optional<std::string> address = {}) {
    PlatformSettings settings;
    settings.Headless = true;
    settings.Device.DataDirectory = directory;
    settings.Adverts.LoadDelaySeconds = 0.1;
    settings.Adverts.CountdownSeconds = 0.5;
    settings.Adverts.Seed = 1;
    settings.HeadlessGoogleAddress = std::move(address);
    return settings;
}

TEST(PlatformServicesTest, HeadlessSetKeepsEverythingUnderTheDataDirectoryAndOpensNothing) {
    TemporaryDirectory directory;
    MainThreadDispatcher dispatcher;
    FakePictureDecoder pictures;
    // The services refer to this very decoder, as the address comparison at the end shows, so it
    // must outlive them. Declaring it and the dispatcher first ensures that, because locals are
    // destroyed in reverse order.
    PlatformServices services(Headless(directory.Path()), dispatcher, pictures);

    EXPECT_TRUE(std::filesystem::exists(directory.Path() / DeviceIdentifier::FileName));
    services.Analytics().AddDesignEvent("Match:Start:1");
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / "analytics.jsonl"));
    ASSERT_TRUE(services.Notifications().Schedule(LocalNotification{24, std::chrono::hours(24), "t", "b"}));
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / "notifications.json"));

    ASSERT_TRUE(services.Opener().OpenUrl("https://example.com/faq.html"));
    // The cast yields null for another kind of opener, so it proves that headless mode installs
    // the one that records addresses.
    auto* recorded = dynamic_cast<RecordingUrlOpener*>(&services.Opener());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->OpenedUrls().size(), 1u);
    EXPECT_EQ(&services.Pictures(), &pictures) << "pictures go to the decoder the executable installed";
}

TEST(PlatformServicesTest, FrameUpdateCollectsEndedHelperPrograms) {
    TemporaryDirectory directory;
    MainThreadDispatcher dispatcher;
    FakePictureDecoder pictures;
    PlatformServices services(Headless(directory.Path()), dispatcher, pictures);
    const auto child = ProcessLauncher::Start({"/bin/true"});
    ASSERT_TRUE(child);

    // WNOWAIT looks at the child without collecting it, so only the services' frame can have done so.
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        services.Update(1.0 / 60.0);
        siginfo_t info{};
        // While the child runs, or has ended but is still uncollected, waitid returns 0 and the
        // polling goes on. ECHILD means that this process no longer has such a child.
        return ::waitid(P_PID, static_cast<id_t>(*child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
    }));
}

TEST(PlatformServicesTest, HeadlessAdvertIsWatchedToItsReward) {
    TemporaryDirectory directory;
    MainThreadDispatcher dispatcher;
    FakePictureDecoder pictures;
    PlatformServices services(Headless(directory.Path()), dispatcher, pictures);

    std::shared_ptr<AdmobRewardedAd> advert;
    services.Admob().LoadRewardedAd("unit", {}, [&](std::shared_ptr<AdmobRewardedAd> ad, auto) { advert = ad; });
    // 30 frames of 1/60 s make 0.5 s, well past the load delay of 0.1 s, so the load callback must
    // have run by the end.
    for (int frame = 0; frame < 30; ++frame)
        services.Update(1.0 / 60.0);
    ASSERT_TRUE(advert);
    bool rewarded = false, closed = false;
    // The close handler is set before Show so that it is in place when the advert ends.
    advert->OnAdFullScreenContentClosed = [&] { closed = true; };
    advert->Show([&](const AdmobReward&) { rewarded = true; });
    EXPECT_TRUE(services.AdvertCardState().Visible());
    // 60 frames make 1 s, twice the countdown of 0.5 s, which leaves room for both the reward and
    // the closing.
    for (int frame = 0; frame < 60; ++frame)
        services.Update(1.0 / 60.0);
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(closed);
}

TEST(PlatformServicesTest, HeadlessSignInUsesTheConfiguredAddress) {
    TemporaryDirectory directory;
    MainThreadDispatcher dispatcher;
    FakePictureDecoder pictures;
    PlatformServices services(Headless(directory.Path(), "bot@example.com"), dispatcher, pictures);
    services.SignIn().SetConfiguration({"placeholder", true, true, false});
    std::optional<GoogleSignInResult> result;
    services.SignIn().SignIn([&](const GoogleSignInResult& r) { result = r; });
    // The result arrives through the dispatcher's queue; without this drain the optional could
    // still be empty.
    dispatcher.Drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->User->Email, "bot@example.com");
}

} // namespace
} // namespace Quillmere::Platform
