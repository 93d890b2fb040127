// The authentication steps on the loading screen: the first language, the Google Play policy, the request,
// the four results and what a successful authentication stores and starts.

#include "LoadingFixture.h"

#include <ostream>

namespace Quillmere::Account::Testing {
namespace {

// Drives the loading screen from connection to main menu and checks what it shows, sends and
// stores. A case first sets the preferences, device values and location reply it needs, then calls
// OpenLoading and ConnectionUp, which lead to the authentication request. The scripted sender
// holds that request until the case answers it, and the result handler runs within that call;
// stepping the clock then plays out popup closes and the delay before the menu. Preferences are
// the state these steps share: language, policy acceptance and profile are read back from there.
constexpr const char* PolicyPopup = LoadingViewLayout::PolicyPopupName;
constexpr const char* UpdatePopup = LoadingViewLayout::UpdatePopupName;

TEST_F(LoadingTest, RequestCarriesTheDeviceTheBuildAndTheCountry) {
    env.device.Identifier = "device-7";
    env.device.Name = "desk";
    env.device.Model = "Model X";
    env.device.System = "Linux 6.1";
    env.device.Version = "1.4.2";
    OpenLoading(Market::Myket);
    ConnectionUp();

    // Asserted rather than expected, because the checks below read through the request pointer.
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"AuthenticateRequest"});
    const Models::AuthenticateRequest* request = SentAuthenticate();
    EXPECT_EQ(request->DeviceID, "device-7");
    EXPECT_EQ(request->Market, Market::Myket);
    EXPECT_EQ(request->AppVersion, "1.4.2");
    EXPECT_EQ(request->DeviceName, "desk");
    EXPECT_EQ(request->DeviceModel, "Model X");
    EXPECT_EQ(request->DeviceOS, "Linux 6.1");
    // No location reply is scripted here: the Myket market by itself gives Iran.
    EXPECT_EQ(request->Country, "Iran");
    EXPECT_EQ(env.Lines(Log::Level::Debug, ">>>> AuthenticateRequest "),
              std::vector<std::string>{">>>> AuthenticateRequest Myket"});
    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), LocalizationManager::GetLocalizedValue("authenticating..."));
    EXPECT_EQ(TextOf(LoadingViewLayout::PercentTextName), "60%");
}

TEST_F(LoadingTest, SuccessStoresTheProfileStartsTheServicesAndEntersTheMenuAfterOneSecond) {
    // Built before the reply arrives, so that it is there to take the ping settings checked
    // further down.
    InternetConnectionManager* internet = InternetConnectionManager::Build(world.GetWorld());
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    StepSeconds(2.0); // the round trip
    env.sender.Answer(0, MakeAuthenticateResponse(AuthenticateResponseResult::OK));

    Engine::Preferences& prefs = Engine::Preferences::Shared();
    EXPECT_EQ(prefs.GetInt("PlayerID"), 42);
    EXPECT_EQ(prefs.GetInt("PlayerAvatar"), 7);
    EXPECT_EQ(prefs.GetString("Username"), "Rostam");
    EXPECT_EQ(prefs.GetInt("Coin"), 1500);
    EXPECT_EQ(prefs.GetInt("Trophy"), 320);
    EXPECT_EQ(prefs.GetString("Email"), "rostam@example.com");
    EXPECT_EQ(env.Lines(Log::Level::Debug, "<< SuccessfullAuthentication"),
              std::vector<std::string>{"<< SuccessfullAuthentication PlayerID:42"});

    // The size is asserted first because the next line indexes the third avatar.
    ASSERT_EQ(ServerManager::allAvatars.size(), 3u);
    EXPECT_EQ(ServerManager::allAvatars[2].ID, 5);
    // Sent at about 12:00:00 local, answered two seconds later with the stamp 12:00:00: half the round trip
    // is taken as the stamp's age, so the clocks differ by about one second (give or take the frames).
    EXPECT_NEAR(static_cast<double>(ServerTimeManager::TimeDifferenceBetweenServerClient().count()), 1000.0, 40.0);
    // One inner list means that a single order was recorded, with Admob ahead of Tapsell.
    EXPECT_EQ(adNetworkOrders, (std::vector<std::vector<Models::AdNetwork>>{{Models::AdNetwork::Admob, Models::AdNetwork::Tapsell}}));
    EXPECT_EQ(internet->Configuration().PingTimeoutMilliseconds, 3000);
    EXPECT_EQ(internet->Configuration().IPs, std::vector<std::string>{"127.0.0.9"});

    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), LocalizationManager::GetLocalizedValue("authenticated"));
    EXPECT_EQ(TextOf(LoadingViewLayout::PercentTextName), "100%");
    // The two steps bracket the one-second delay: still loading at 0.95 s, on the menu by 1.05 s.
    StepSeconds(0.95);
    EXPECT_EQ(Engine::Screens::ActiveName(), "Loading");
    StepSeconds(0.1);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

TEST_F(LoadingTest, ReplyWithoutPlayerDataKeepsTheStoredProfile) {
    // A value stored beforehand shows that a missing profile leaves it alone, where writing a
    // default would turn 99 into something else.
    Engine::Preferences::Shared().SetInt("Coin", 99);
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    Models::AuthenticateResponse res = MakeAuthenticateResponse(AuthenticateResponseResult::OK);
    res.PlayerData.reset();
    res.GeneralConfigs.reset();
    env.sender.Answer(0, res);

    EXPECT_EQ(Engine::Preferences::Shared().GetInt("Coin"), 99);
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("PlayerID"));
    // Without a profile or configuration the result is still OK, so the menu follows after the
    // usual second.
    StepSeconds(1.1);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

// One update result seen in one language. The stored language selects which of the reply's
// messages is expected, and laterShown is false when the update is forced.
struct UpdateCase {
    const char* name;
    AuthenticateResponseResult result;
    const char* storedLanguage;
    const char* expectedText;
    bool laterShown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UpdateCase& testCase, std::ostream* out) { *out << testCase.name; }

class UpdateOfferTest : public LoadingTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateOfferTest, ShowsTheMessageOfTheLanguageAndLaterOnlyWhenNotForced) {
    const UpdateCase& param = GetParam();
    Engine::Preferences::Shared().SetString("Language", param.storedLanguage);
    // The stored preference keeps the Cafe Bazaar market from choosing Farsi as the first
    // language; the manager's current language is set as well, so that the two agree.
    LocalizationManager::Instance()->SetLanguage(std::string(param.storedLanguage) == "English" ? LocalizedLanguage::English
                                                                                                : LocalizedLanguage::Farsi);
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    env.sender.Answer(0, MakeAuthenticateResponse(param.result));
    Step();

    EXPECT_TRUE(Shown(UpdatePopup));
    EXPECT_EQ(TextOf(LoadingViewLayout::UpdateTextName), param.expectedText);
    EXPECT_EQ(Shown(LoadingViewLayout::UpdateLaterButtonName), param.laterShown);
    // Nothing of the reply is used before the player leaves the popup.
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("PlayerID"));
    // Twice the menu delay, so staying on "Loading" shows that the popup holds the flow and not
    // that the time was too short.
    StepSeconds(2.0);
    EXPECT_EQ(Engine::Screens::ActiveName(), "Loading");
    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), LocalizationManager::GetLocalizedValue("authenticating..."));
}

// Crosses both update results with both languages. The generator puts each case's name into the
// test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Results, UpdateOfferTest, ::testing::Values(
    UpdateCase{"RecommendedInEnglish", AuthenticateResponseResult::NewerVersionAvailable, "English", "recommended en", true},
    UpdateCase{"RecommendedInFarsi", AuthenticateResponseResult::NewerVersionAvailable, "Farsi", "recommended fa", true},
    UpdateCase{"ForcedInEnglish", AuthenticateResponseResult::ForceUpdate, "English", "force en", false},
    UpdateCase{"ForcedInFarsi", AuthenticateResponseResult::ForceUpdate, "Farsi", "force fa", false}),
    [](const ::testing::TestParamInfo<UpdateCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(LoadingTest, LaterEntersTheMenuOnceWithTheSameReplyTimedAtTheClose) {
    Engine::Preferences::Shared().SetString("Language", "English");
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    env.sender.Answer(0, MakeAuthenticateResponse(AuthenticateResponseResult::NewerVersionAvailable));
    StepSeconds(4.0); // the player reads the popup; the round trip is measured when it is closed

    ASSERT_TRUE(Click(LoadingViewLayout::UpdateLaterButtonName));
    // The closing button still accepts the press, so Click returns true; the single log line
    // checked next shows that the reply is used only once.
    EXPECT_TRUE(Click(LoadingViewLayout::UpdateLaterButtonName)); // a second press while it closes
    EXPECT_EQ(env.Count(Log::Level::Debug, "<< SuccessfullAuthentication"), 1);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerID"), 42);
    // The popup was left about 4 s after the request went out, and half of that is taken as the
    // stamp's age: the client is 4 s past the stamp, the server is assumed to be 2 s past it,
    // which leaves 2000 ms.
    EXPECT_NEAR(static_cast<double>(ServerTimeManager::TimeDifferenceBetweenServerClient().count()), 2000.0, 40.0);
    StepSeconds(LoadingViewLayout::CloseSeconds + 0.05);
    EXPECT_FALSE(Shown(UpdatePopup));
    // Together with the close time above, more than the one-second menu delay has now passed since
    // the press.
    StepSeconds(1.0);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

TEST_F(LoadingTest, ReplyOfAnotherTypeIsLoggedAndReachesNobody) {
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    // The wrong type goes through the result handler, not the failure handler, so the type check
    // on the reply has to catch it.
    env.sender.Answer(0, Models::PingResponse{});
    StepSeconds(1.5);

    EXPECT_EQ(env.Lines(Log::Level::Error, "Unexpected reply"),
              std::vector<std::string>{"Unexpected reply to AuthenticateRequest: PingResponse"});
    EXPECT_EQ(Engine::Screens::ActiveName(), "Loading");
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("PlayerID"));
}

TEST_F(LoadingTest, LoggedInByAnotherDeviceStaysAuthenticating) {
    OpenLoading(Market::CafeBazaar);
    ConnectionUp();
    env.sender.Answer(0, MakeAuthenticateResponse(AuthenticateResponseResult::LoggedInByDifferentDeviceID));
    StepSeconds(2.0);

    EXPECT_EQ(Engine::Screens::ActiveName(), "Loading");
    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), LocalizationManager::GetLocalizedValue("authenticating..."));
    EXPECT_FALSE(Shown(UpdatePopup));
    EXPECT_FALSE(Engine::Preferences::Shared().HasKey("PlayerID"));
}

TEST_F(LoadingTest, OnAnotherScreenAuthenticationUpdatesNoStatusAndSwitchesNothing) {
    // Builds the loading nodes under a different screen name, so the status text exists and could
    // be written; only the active screen's name keeps it empty.
    Engine::Screens::Register("Other", BuildLoadingWithoutServerManager);
    Engine::Screens::Load("Other");
    Step();
    // Called directly, since this case does not bring a connection up to start authentication.
    AuthenticationManager::Instance()->Authenticate();
    env.sender.Answer(0, MakeAuthenticateResponse(AuthenticateResponseResult::OK));
    StepSeconds(2.0);

    EXPECT_EQ(Engine::Screens::ActiveName(), "Other");
    EXPECT_EQ(TextOf(LoadingViewLayout::ProgressTextName), "");
    EXPECT_EQ(env.Count(Log::Level::Trace, "status "), 0);
    // The profile is stored all the same: being on another screen suppresses only the status
    // updates and the switch to the menu.
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerID"), 42);
}

// The first language from the location, on a first launch and with a stored choice.
struct LanguageCase {
    const char* name;
    Market market;
    const char* storedLanguage; // "" when none is stored
    int geoStatus;              // 0: no geo reply expected
    const char* geoBody;
    const char* expectedLanguage;
    const char* expectedCountry;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LanguageCase& testCase, std::ostream* out) { *out << testCase.name; }

// Each parameter runs in a new fixture, so a case with no stored language really starts as a first
// launch.
class FirstLanguageTest : public LoadingTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(FirstLanguageTest, FollowsTheLocationOnlyWhenNoLanguageIsStored) {
    const LanguageCase& param = GetParam();
    // An empty string leaves the key unset instead of storing an empty language.
    if (*param.storedLanguage)
        Engine::Preferences::Shared().SetString("Language", param.storedLanguage);
    // The policy was accepted before, so that the Google Play build goes straight on to authenticate.
    Engine::Preferences::Shared().SetInt("AcceptedGooglePlayPolicy", 1);
    // With status 0 nothing is scripted, and the last check below expects that no address was
    // requested at all.
    if (param.geoStatus)
        env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(param.geoStatus, param.geoBody));
    OpenLoading(param.market);
    ConnectionUp();
    // Gives the location reply frames to arrive in, as the request is sent only after the country
    // is known.
    Step(2);

    EXPECT_EQ(Engine::Preferences::Shared().GetString("Language"), param.expectedLanguage);
    ASSERT_EQ(env.sender.Count(), 1) << "authentication proceeds";
    EXPECT_EQ(SentAuthenticate()->Country, param.expectedCountry);
    // One lookup is made even when a language is stored, because the request still needs the
    // country.
    EXPECT_EQ(env.http.RequestedUrls().size(), param.geoStatus ? 1u : 0u);
}

// The Iranian stores settle the country without a lookup. Elsewhere the country code decides: "IR"
// gives "Iran" even though the reply's country reads "Somewhere", while "DE" keeps the reply's
// "Germany". A lookup that fails, by HTTP status or by its own status field, falls back to Farsi
// and Iran. A stored language wins in each of these situations, but the country is still worked
// out, so English can go with Iran and Farsi with Germany.
INSTANTIATE_TEST_SUITE_P(Locations, FirstLanguageTest, ::testing::Values(
    LanguageCase{"IranianStoreMeansIran", Market::CafeBazaar, "", 0, "", "Farsi", "Iran"},
    LanguageCase{"MyketMeansIran", Market::Myket, "", 0, "", "Farsi", "Iran"},
    LanguageCase{"ElsewhereMeansEnglish", Market::GooglePlayStore, "", 200,
                 R"({"status":"success","country":"Germany","countryCode":"DE"})", "English", "Germany"},
    LanguageCase{"IranByCode", Market::GooglePlayStore, "", 200,
                 R"({"status":"success","country":"Somewhere","countryCode":"IR"})", "Farsi", "Iran"},
    LanguageCase{"FailedLookupMeansFarsi", Market::GooglePlayStore, "", 500, "", "Farsi", "Iran"},
    LanguageCase{"UnsuccessfulLookupMeansFarsi", Market::GooglePlayStore, "", 200, R"({"status":"fail"})", "Farsi", "Iran"},
    LanguageCase{"StoredEnglishKeptInIran", Market::CafeBazaar, "English", 0, "", "English", "Iran"},
    LanguageCase{"StoredFarsiKeptElsewhere", Market::GooglePlayStore, "Farsi", 200,
                 R"({"status":"success","country":"Germany","countryCode":"DE"})", "Farsi", "Germany"},
    LanguageCase{"StoredEnglishKeptOnFailure", Market::GooglePlayStore, "English", 500, "", "English", "Iran"}),
    [](const ::testing::TestParamInfo<LanguageCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(LoadingTest, FirstLanguageBecomesTheCurrentLanguage) {
    env.http.SetResponse(GeoAddress,
                         Platform::MakeHttpResponse(200, R"({"status":"success","country":"Canada","countryCode":"CA"})"));
    Engine::Preferences::Shared().SetInt("AcceptedGooglePlayPolicy", 1);
    OpenLoading(Market::GooglePlayStore);
    ConnectionUp();
    Step(2);
    // The location cases above read the stored preference; this checks that the running manager
    // switched too.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), LocalizedLanguage::English);
}

// One market with or without an earlier acceptance. popupShown also fixes the number of requests:
// none while the popup waits, one when it is skipped.
struct PolicyCase {
    const char* name;
    Market market;
    bool acceptedBefore;
    bool popupShown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PolicyCase& testCase, std::ostream* out) { *out << testCase.name; }

class PolicyTest : public LoadingTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, OnlyAFirstGooglePlayLaunchAsksBeforeAuthenticating) {
    const PolicyCase& param = GetParam();
    if (param.acceptedBefore)
        Engine::Preferences::Shared().SetInt("AcceptedGooglePlayPolicy", 1);
    // Needed by the Google Play cases only; the failed lookup falls back to Iran and lets the flow
    // continue to the policy step.
    env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(500, ""));
    OpenLoading(param.market);
    // The popup must wait for the connection, even on a first Google Play launch.
    EXPECT_FALSE(Shown(PolicyPopup));
    ConnectionUp();
    Step(2);

    EXPECT_EQ(Shown(PolicyPopup), param.popupShown);
    EXPECT_EQ(env.sender.Count(), param.popupShown ? 0 : 1);
}

// Google Play appears with both values of acceptedBefore, to show that the stored acceptance is
// what skips the popup. The other two stores have no acceptance stored and still go straight to
// the request.
INSTANTIATE_TEST_SUITE_P(Markets, PolicyTest, ::testing::Values(
    PolicyCase{"GooglePlayFirstLaunch", Market::GooglePlayStore, false, true},
    PolicyCase{"GooglePlayLaterLaunch", Market::GooglePlayStore, true, false},
    PolicyCase{"CafeBazaar", Market::CafeBazaar, false, false},
    PolicyCase{"Myket", Market::Myket, false, false}),
    [](const ::testing::TestParamInfo<PolicyCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(LoadingTest, AcceptingThePolicyStoresItClosesThePopupAndAuthenticatesOnce) {
    env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(500, ""));
    OpenLoading(Market::GooglePlayStore);
    ConnectionUp();
    Step(2);
    ASSERT_TRUE(Shown(PolicyPopup));

    ASSERT_TRUE(Click(LoadingViewLayout::PolicyLinkButtonName));
    EXPECT_EQ(env.opener.OpenedUrls(), std::vector<std::string>{AccountSettings::Current().PrivacyPolicyAddress});
    // Opening the policy to read it does not count as accepting it, so nothing is sent yet.
    EXPECT_EQ(env.sender.Count(), 0);

    ASSERT_TRUE(Click(LoadingViewLayout::PolicyAcceptButtonName));
    Click(LoadingViewLayout::PolicyAcceptButtonName); // a second press while it closes
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("AcceptedGooglePlayPolicy"), 1);
    // Exactly one entry, so the second press above did not send a second request.
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"AuthenticateRequest"});
    // The close is an animation: it has started here, but the popup is hidden only once
    // CloseSeconds have passed.
    EXPECT_TRUE(Find(PolicyPopup)->GetComponent<Engine::Animator>()->WasStarted("Close"));
    StepSeconds(LoadingViewLayout::CloseSeconds + 0.05);
    EXPECT_FALSE(Shown(PolicyPopup));
}

TEST_F(LoadingTest, AcceptedPolicyIsSkippedWhenTheLoadingScreenOpensAgain) {
    env.http.SetResponse(GeoAddress, Platform::MakeHttpResponse(500, ""));
    OpenLoading(Market::GooglePlayStore);
    ConnectionUp();
    Step(2);
    ASSERT_TRUE(Click(LoadingViewLayout::PolicyAcceptButtonName));

    // The preferences and the sender outlive the reopened screen, so the acceptance is still
    // stored and the requests add up.
    OpenLoading(Market::GooglePlayStore);
    ConnectionUp();
    Step(2);
    EXPECT_FALSE(Shown(PolicyPopup));
    // One request from accepting on the first opening and one sent without asking on the second.
    EXPECT_EQ(env.sender.Count(), 2);
}

} // namespace
} // namespace Quillmere::Account::Testing
