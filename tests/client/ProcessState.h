#pragma once
// What the client keeps for the whole process rather than in a scene: the settings in use, the localisation
// table, the advert networks' order, the account's location, internet flag, avatars and server clock offset,
// the connection's hand-back hooks, the start-up requests' and the Google sign-in's state, and the records one
// screen leaves for the next (the booster collection, the progression rewards, the starting room). A test
// fixture holds a ProcessStateReset so that each of its tests starts with all of it as a fresh process has it
// and leaves none of it to the next test that runs in the same process.
//
// Only what the client itself holds is here: the platform's services and the preferences store are put in
// place, and cleared again, by the fixtures that install their fakes.

#include "client/account/auth/AccountSettings.h"
#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/google/GoogleManager.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/services/ads/AdNetworksInit.h"
#include "client/services/ads/AdSettings.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "messages/DateTime.h"

namespace Quillmere::TestSupport {

// Puts the client's process-wide state back as a fresh process has it.
inline void ResetProcessState() {
    Services::LocalizationManager::ResetForTests();
    Services::AdNetworksInit::ResetForTests();
    Services::AdSettings::Reset();
    Services::LocalNotificationManager::ResetRunForTests();

    Account::ClientSettings::Reset();
    Account::AccountSettings::Reset();
    Account::LoadingFlow::ResetBuildMarket();
    Account::LocationChecker::Country = Account::LocationChecker::Iran;
    Account::InternetConnectionManager::HasInternetConnection = true;
    Account::ServerManager::allAvatars.clear();
    Account::ServerManager::SendPlayerBackAfterReconnect = nullptr;
    Account::ServerManager::SendPlayerBackInMatchMaking = nullptr;
    // No offset from the server's clock and no conversion of the server's dates through it, as before the
    // first sync (setting the offset installs the conversion; a fixture that wants it sets the offset itself).
    Account::ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration{0});
    Models::ServerDateTimeHook = nullptr;
    Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
    Account::GoogleManager::configuration.reset();
    Account::GoogleManager::email.clear();

    Menu::BoostersMenuManager::PlayerBoostersData = {};
    Menu::ProgressionPopup::ProgressionRewards.clear();
    Match::GameplayNetwork::RoomPlayers.clear();
    Match::GameplayNetwork::MatchStartDateTime = {};
    Match::GameplayNetwork::MatchEndDateTime = {};
}

// Resets the client's process-wide state when made and again when it goes. Declared before a fixture's other
// members, it runs before any of them is built and after all of them are gone.
class ProcessStateReset {
public:
    ProcessStateReset() { ResetProcessState(); }
    ~ProcessStateReset() { ResetProcessState(); }
    ProcessStateReset(const ProcessStateReset&) = delete;
    ProcessStateReset& operator=(const ProcessStateReset&) = delete;
};

} // namespace Quillmere::TestSupport
