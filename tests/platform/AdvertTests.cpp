#include "platform/ads/AdvertStandIn.h"
#include "platform/ads/DesktopAdiveryClient.h"
#include "platform/ads/DesktopAdmobClient.h"
#include "platform/ads/DesktopTapsellClient.h"
#include "platform/ads/FakeAdiveryClient.h"
#include "platform/ads/FakeAdmobClient.h"
#include "platform/ads/FakeTapsellClient.h"

#include <gtest/gtest.h>

namespace Quillmere::Platform {
namespace {

// Seconds per simulated update. Advance and ImpatientPresenter must share this value, because the
// presenter counts its watching time in frames.
constexpr double Frame = 1.0 / 60.0;

// A player who presses the close button after a given number of seconds on the card.
class ImpatientPresenter final : public AdvertPresenter {
public:
    explicit ImpatientPresenter(double closeAfter) : closeAfter(closeAfter) {}
    // Restarting the count here lets one presenter time a later card from zero.
    void CardOpened(AdvertCard&) override { watched = 0; ++opened; }
    void CardUpdated(AdvertCard& card) override {
        watched += Frame;
        if (watched >= closeAfter)
            card.PressClose();
    }
    void CardClosed(const AdvertCard&) override { ++closed; }

    int opened = 0, closed = 0;

private:
    double closeAfter;
    double watched = 0;
};

void Advance(AdvertStandIn& standIn, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / Frame + 0.5); ++frame)
        standIn.Update(Frame);
}

// Short timings that the tests' Advance calls are chosen around: a load ends after 0.5 seconds,
// the countdown lasts 3 and a refill waits 2. Changing one means checking the sums in the tests
// below.
AdStandInSettings Settings(double fillRate = 1.0) {
    AdStandInSettings settings;
    settings.LoadDelaySeconds = 0.5;
    settings.FillRate = fillRate;
    settings.CountdownSeconds = 3;
    settings.RefillDelaySeconds = 2;
    // A fixed seed keeps the fill results the same from run to run.
    settings.Seed = 7;
    return settings;
}

// Turns the show callbacks into text so that one comparison checks both which events came and
// their order. The callbacks capture this, so the log must stay alive and in place for as long as
// they can run.
struct ShowLog {
    std::vector<std::string> events;
    AdvertShowEvents Events() {
        return {[this] { events.push_back("opened"); }, [this] { events.push_back("rewarded"); },
                [this](bool rewarded) { events.push_back(rewarded ? "closed rewarded" : "closed"); },
                [this](const std::string& message) { events.push_back("failed: " + message); }};
    }
};

TEST(AdvertStandInTest, WatchedToTheEndEarnsTheReward) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    ShowLog log;
    standIn.Show("Tapsell", log.Events());
    EXPECT_TRUE(standIn.Card().Visible());
    // 174 frames stop just short of the 3 second countdown. The 12 frames added later bring the
    // total to 3.1 seconds, so the reward and the close must both fall in that last step.
    Advance(standIn, 2.9);
    EXPECT_EQ(log.events, std::vector<std::string>{"opened"});
    EXPECT_GT(standIn.Card().SecondsLeft(), 0);
    Advance(standIn, 0.2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "rewarded", "closed rewarded"}));
    EXPECT_FALSE(standIn.Card().Visible());
}

TEST(AdvertStandInTest, ClosedEarlyGivesNoReward) {
    ImpatientPresenter presenter(1.0);
    AdvertStandIn standIn(Settings(), presenter);
    ShowLog log;
    standIn.Show("AdMob", log.Events());
    // Runs well past the full countdown, which shows that a reward doesn't arrive late after the
    // card was closed at about 1 second.
    Advance(standIn, 5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(standIn.Card().RewardEarned());
    EXPECT_EQ(presenter.closed, 1);
}

TEST(AdvertStandInTest, SecondShowWhileOneIsOnScreenFails) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    ShowLog first, second;
    standIn.Show("Tapsell", first.Events());
    standIn.Show("Adivery", second.Events());
    EXPECT_EQ(second.events.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the rest of the message free.
    EXPECT_EQ(second.events[0].rfind("failed: ", 0), 0u);
    EXPECT_EQ(standIn.Card().Network(), "Tapsell");
}

// Inclusive bounds on how many of 100 loads may be filled at a given rate.
struct FillCase {
    double FillRate;
    int ExpectFilledAtLeast;
    int ExpectFilledAtMost;
};

class AdvertFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(AdvertFillTest, LoadsEndAfterTheDelayFilledAtTheConfiguredRate) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(GetParam().FillRate), presenter);
    int filled = 0, ended = 0;
    // The loads all start before the clock moves, so they wait side by side and share one delay:
    // none has ended at 0.4 seconds and all 100 have at 0.6.
    for (int i = 0; i < 100; ++i)
        standIn.Load([&](bool f) {
            ++ended;
            filled += f ? 1 : 0;
        });
    Advance(standIn, 0.4);
    EXPECT_EQ(ended, 0);
    Advance(standIn, 0.2);
    EXPECT_EQ(ended, 100);
    EXPECT_GE(filled, GetParam().ExpectFilledAtLeast);
    EXPECT_LE(filled, GetParam().ExpectFilledAtMost);
}

// Rates 1 and 0 must be exact. At 0.5 the expected count is 50 with a standard deviation of 5 for
// independent draws, so 25 to 75 allows five deviations either way.
INSTANTIATE_TEST_SUITE_P(Rates, AdvertFillTest,
                         ::testing::Values(FillCase{1.0, 100, 100}, FillCase{0.0, 0, 0}, FillCase{0.5, 25, 75}));

TEST(DesktopTapsellClientTest, RequestShowRewardClose) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    DesktopTapsellClient tapsell(standIn);

    std::optional<std::string> initialised;
    tapsell.Initialize("placeholder-key", [&](const std::string& name) { initialised = name; }, nullptr);
    tapsell.SetUserConsent(true);
    // Stays empty until the response callback runs, which separates no answer from an answer with
    // empty fields.
    std::optional<TapsellAdModel> model;
    tapsell.RequestRewardedVideo("zone-1", [&](const TapsellAdModel& m) { model = m; }, nullptr);
    Advance(standIn, 1);
    EXPECT_EQ(initialised, "Tapsell");
    // ASSERT leaves the test here on failure, since the lines below dereference the model.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ZoneId, "zone-1");

    std::vector<std::string> events;
    TapsellShowCallbacks callbacks{[&](const TapsellAdModel& m) { events.push_back("opened " + m.ZoneId); },
                                   [&](const TapsellAdModel&) { events.push_back("rewarded"); },
                                   [&](const TapsellAdModel&) { events.push_back("closed"); },
                                   [&](const std::string& message) { events.push_back("error " + message); }};
    // The response ID from the request is what links this show to the loaded advert. Four seconds
    // then cover the 3 second countdown.
    tapsell.ShowRewardedVideo(model->ResponseId, callbacks);
    Advance(standIn, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"opened zone-1", "rewarded", "closed"}));

    events.clear();
    tapsell.ShowRewardedVideo(model->ResponseId, callbacks); // an advert is shown only once
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("error ", 0), 0u);
}

// The empty key must fail initialisation, and a fill rate of 0 must fail the request. The
// request's error callback also has to name the zone it was made for.
TEST(DesktopTapsellClientTest, NoFillAndEmptyKeyAreErrors) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(0.0), presenter);
    DesktopTapsellClient tapsell(standIn);
    std::optional<std::string> initError, requestError;
    tapsell.Initialize("", nullptr, [&](const TapsellError& e) { initError = e.ToString(); });
    tapsell.RequestRewardedVideo("zone-1", nullptr, [&](const std::string& zone, const std::string&) { requestError = zone; });
    Advance(standIn, 1);
    EXPECT_TRUE(initError);
    EXPECT_EQ(requestError, "zone-1");
}

TEST(DesktopTapsellClientTest, ClosedEarlyRunsCloseWithoutReward) {
    ImpatientPresenter presenter(1.0);
    AdvertStandIn standIn(Settings(), presenter);
    DesktopTapsellClient tapsell(standIn);
    std::optional<TapsellAdModel> model;
    tapsell.RequestRewardedVideo("zone-1", [&](const TapsellAdModel& m) { model = m; }, nullptr);
    Advance(standIn, 1);
    ASSERT_TRUE(model);
    bool rewarded = false, closed = false;
    // The opened and error callbacks are left null, so the show must also get through its opening
    // without them.
    tapsell.ShowRewardedVideo(model->ResponseId, {nullptr, [&](const TapsellAdModel&) { rewarded = true; },
                                                  [&](const TapsellAdModel&) { closed = true; }, nullptr});
    Advance(standIn, 5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
}

TEST(DesktopTapsellClientTest, DestroyedClientIgnoresLateLoads) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    bool answered = false;
    {
        DesktopTapsellClient tapsell(standIn);
        tapsell.RequestRewardedVideo("zone-1", [&](const TapsellAdModel&) { answered = true; }, nullptr);
    }
    Advance(standIn, 1);
    EXPECT_FALSE(answered);
}

// Writes listener events as short lines, for both the desktop and the fake client. Each listener
// captures this, so the recorder must outlive any event sent to it.
class AdiveryRecorder {
public:
    std::shared_ptr<AdiveryListener> Listener() {
        auto listener = std::make_shared<AdiveryListener>();
        listener->OnError = [this](const std::string& id, const std::string&) { events.push_back("error " + id); };
        listener->OnRewardedAdLoaded = [this](const std::string& id) { events.push_back("loaded " + id); };
        listener->OnRewardedAdShown = [this](const std::string& id) { events.push_back("shown " + id); };
        listener->OnRewardedAdClosed = [this](const AdiveryReward& r) {
            events.push_back("closed " + r.PlacementId + (r.IsRewarded ? " True" : " False"));
        };
        return listener;
    }
    std::vector<std::string> events;
};

TEST(DesktopAdiveryClientTest, PreparedPlacementLoadsShowsAndRefills) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    DesktopAdiveryClient adivery(standIn);
    AdiveryRecorder recorder;
    adivery.Configure("placeholder-app-id");
    adivery.PrepareRewardedAd("slot");
    // Added after the load has begun, yet it still hears the result, because the load needs 0.5
    // seconds and the clock hasn't moved.
    adivery.AddListener("slot", recorder.Listener());
    adivery.PrepareRewardedAd("slot"); // preparing again starts no second load
    EXPECT_FALSE(adivery.IsLoaded("slot"));
    Advance(standIn, 1);
    EXPECT_TRUE(adivery.IsLoaded("slot"));

    adivery.Show("slot");
    EXPECT_FALSE(adivery.IsLoaded("slot"));
    // The show starts at 1 second and its countdown ends at about 4, while the test stops at 6.
    // That leaves 2 seconds for the reload, less than the refill delay and load together (2.5), so
    // a reload after a close can't wait out the whole delay first.
    Advance(standIn, 4);
    Advance(standIn, 1); // the refill
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded slot", "shown slot", "closed slot True", "loaded slot"}));
    EXPECT_TRUE(adivery.IsLoaded("slot"));
}

TEST(DesktopAdiveryClientTest, NoFillReportsAnErrorAndTriesAgainLater) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(0.0), presenter);
    DesktopAdiveryClient adivery(standIn);
    AdiveryRecorder recorder;
    adivery.AddListener("slot", recorder.Listener());
    adivery.PrepareRewardedAd("slot");
    Advance(standIn, 1);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error slot"});
    // The first load fails at 0.5 seconds, the retry starts 2 seconds later and fails at about
    // 3.0. At 3.6 there are two errors, and a third wouldn't be due until about 5.5.
    Advance(standIn, 2.6);
    EXPECT_EQ(recorder.events.size(), 2u);
    adivery.Show("slot");
    EXPECT_EQ(recorder.events.size(), 3u); // showing with nothing loaded is an error too
    EXPECT_FALSE(standIn.Card().Visible());
}

TEST(DesktopAdiveryClientTest, ClosedEarlyIsNotRewarded) {
    ImpatientPresenter presenter(0.5);
    AdvertStandIn standIn(Settings(), presenter);
    DesktopAdiveryClient adivery(standIn);
    AdiveryRecorder recorder;
    adivery.AddListener("slot", recorder.Listener());
    adivery.PrepareRewardedAd("slot");
    Advance(standIn, 1);
    adivery.Show("slot");
    Advance(standIn, 4);
    // Looks for the one line instead of comparing the whole list, because a reload after the close
    // may add further events.
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "closed slot False"), recorder.events.end());
}

TEST(DesktopAdmobClientTest, LoadShowRewardCloseAndLetGoInsideTheHandler) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(), presenter);
    DesktopAdmobClient admob(standIn);
    bool initialised = false;
    admob.SetRaiseAdEventsOnMainThread(true);
    admob.Initialize([&] { initialised = true; });

    std::shared_ptr<AdmobRewardedAd> advert;
    admob.LoadRewardedAd("unit", {}, [&](std::shared_ptr<AdmobRewardedAd> ad, std::optional<AdmobLoadError> error) {
        EXPECT_FALSE(error);
        advert = std::move(ad);
    });
    Advance(standIn, 1);
    EXPECT_TRUE(initialised);
    ASSERT_TRUE(advert);
    EXPECT_TRUE(advert->CanShowAd());
    EXPECT_FALSE(advert->ResponseInfo().empty());

    std::vector<std::string> events;
    advert->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    // The line is recorded before the reset because this handler is stored in the advert, and
    // dropping the advert may destroy the handler as it runs. Whatever raises the event must
    // therefore keep the advert alive until the handler returns. Capturing advert by reference
    // also avoids the advert owning itself.
    advert->OnAdFullScreenContentClosed = [&] {
        events.push_back("closed");
        advert.reset(); // the owner drops the advert from inside its own event
    };
    advert->Show([&](const AdmobReward&) { events.push_back("rewarded"); });
    // Already false right after Show, before any time passes: an advert can be shown once.
    EXPECT_FALSE(advert->CanShowAd());
    Advance(standIn, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed"}));
    EXPECT_FALSE(advert);
}

TEST(DesktopAdmobClientTest, NoFillIsALoadError) {
    HeadlessAdvertPresenter presenter;
    AdvertStandIn standIn(Settings(0.0), presenter);
    DesktopAdmobClient admob(standIn);
    std::optional<AdmobLoadError> failure;
    // Starts as true so that the check below also fails if the callback doesn't run.
    bool gotAdvert = true;
    admob.LoadRewardedAd("unit", {}, [&](std::shared_ptr<AdmobRewardedAd> ad, std::optional<AdmobLoadError> error) {
        gotAdvert = ad != nullptr;
        failure = error;
    });
    Advance(standIn, 1);
    EXPECT_FALSE(gotAdvert);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->ToString().empty());
}

TEST(FakeTapsellClientTest, RequestsAndShowsFollowTheScript) {
    FakeTapsellClient tapsell;
    std::vector<std::string> events;
    tapsell.RequestRewardedVideo("zone", [&](const TapsellAdModel& m) { events.push_back("response " + m.ResponseId); },
                                 [&](const std::string&, const std::string& msg) { events.push_back("error " + msg); });
    // Only the first request has a response callback. Since "response r1" is expected,
    // SucceedRequest must answer the oldest waiting request and leave this one for FailRequest.
    tapsell.RequestRewardedVideo("zone", nullptr, [&](const std::string&, const std::string& msg) { events.push_back("error " + msg); });
    EXPECT_EQ(tapsell.WaitingRequests(), 2);
    EXPECT_TRUE(tapsell.SucceedRequest("r1"));
    EXPECT_TRUE(tapsell.FailRequest("no fill"));
    EXPECT_FALSE(tapsell.FailRequest("none waiting"));

    tapsell.ShowRewardedVideo("r1", {[&](const TapsellAdModel&) { events.push_back("opened"); },
                                     [&](const TapsellAdModel&) { events.push_back("rewarded"); },
                                     [&](const TapsellAdModel&) { events.push_back("closed"); },
                                     [&](const std::string& m) { events.push_back("show error " + m); }});
    // From here the script must follow the order opened, rewarded, closed. Once closed nothing is
    // showing, so ShowError returns false and adds no event.
    EXPECT_TRUE(tapsell.Opened());
    EXPECT_TRUE(tapsell.Rewarded());
    EXPECT_TRUE(tapsell.Closed());
    EXPECT_FALSE(tapsell.Showing());
    EXPECT_FALSE(tapsell.ShowError("nothing showing"));
    EXPECT_EQ(events, (std::vector<std::string>{"response r1", "error no fill", "opened", "rewarded", "closed"}));
}

TEST(FakeAdiveryClientTest, ListenersHearScriptedEvents) {
    FakeAdiveryClient adivery;
    AdiveryRecorder recorder;
    adivery.AddListener("slot", recorder.Listener());
    adivery.Load("slot");
    EXPECT_TRUE(adivery.IsLoaded("slot"));
    adivery.Show("slot");
    // Show only records the placement in Shown. The shown and closed events come from these Fire
    // calls, which is why "shown slot" appears once.
    adivery.FireShown("slot");
    adivery.FireClosed("slot", false);
    EXPECT_FALSE(adivery.IsLoaded("slot"));
    adivery.FireError("other", "ignored: nobody listens there");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded slot", "shown slot", "closed slot False"}));
    EXPECT_EQ(adivery.Shown, std::vector<std::string>{"slot"});
}

TEST(FakeAdmobClientTest, LoadsAndAdvertEventsFollowTheScript) {
    FakeAdmobClient admob;
    std::shared_ptr<AdmobRewardedAd> held;
    std::optional<std::string> loadError;
    // Serves both loads and overwrites held each time, so the failure is scripted first and the
    // success last, leaving held with the loaded advert.
    const auto onLoaded = [&](std::shared_ptr<AdmobRewardedAd> ad, std::optional<AdmobLoadError> error) {
        held = std::move(ad);
        if (error)
            loadError = error->Message;
    };
    admob.LoadRewardedAd("unit", {}, onLoaded);
    admob.LoadRewardedAd("unit", {}, onLoaded);
    EXPECT_TRUE(admob.FailLoad("timeout"));
    EXPECT_EQ(loadError, "timeout");
    // A second owner of the same advert. The failure handler resets held, and this pointer keeps
    // the advert alive for the ShowCalls check at the end.
    auto advert = admob.SucceedLoad();
    ASSERT_TRUE(advert);
    EXPECT_EQ(held, advert);

    std::vector<std::string> events;
    held->OnAdFullScreenContentFailed = [&](const AdmobAdError& e) {
        events.push_back("failed " + e.Message);
        held.reset();
    };
    held->Show([&](const AdmobReward&) { events.push_back("rewarded"); });
    advert->Open();
    advert->Fail("render error");
    EXPECT_EQ(events, std::vector<std::string>{"failed render error"});
    EXPECT_EQ(advert->ShowCalls, 1);
}

} // namespace
} // namespace Quillmere::Platform
