#pragma once
// Build settings of the account screens: the store pages and the privacy policy the loading screen opens,
// and the Google project the account link signs in with. The executable installs one record with Use()
// before the first screen is built; the screens read the installed record when they are created.

#include <string>

namespace Quillmere::Account {

struct AccountSettings {
    // The privacy-policy page a Google Play player is asked to accept.
    std::string PrivacyPolicyAddress = "https://quillmere.game/privacy-policy";
    // Host of the Google Play web store; the update button opens "/store/apps/details?id=..." on it.
    std::string GooglePlayStoreHost = "play.google.com";
    // The application's package identifier in every store.
    std::string ApplicationPackageId = "game.quillmere.client";
    // The Cafe Bazaar client application, the only one allowed to handle the "bazaar://" update intent.
    std::string CafeBazaarPackageId = "com.farsitel.bazaar";
    // The OAuth web client identifier of the project's Google sign-in.
    std::string GoogleWebClientId = "100000000000-quillmereclientsignin00000000000.apps.googleusercontent.com";

    // The installed record; the defaults until Use() is called.
    static const AccountSettings& Current();
    static void Use(AccountSettings settings);
    // Back to the defaults (tests).
    static void Reset();
};

} // namespace Quillmere::Account
