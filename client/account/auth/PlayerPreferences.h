#pragma once
// The player's basic profile as the preferences keep it between runs: stored after every authentication,
// then rewritten where the menu changes it (coins and trophies by the header and the purchases, the name and
// the avatar by the profile, the address by the Google link). Each value's key is written once, here; a
// value never stored, or stored as another kind, reads as 0 or empty.

#include <string>
#include <string_view>

namespace Quillmere::Account {

class PlayerPreferences {
public:
    static int PlayerID();
    static int PlayerAvatar();
    static std::string Username();
    static int Coin();
    static int Trophy();
    static std::string Email();

    // Each setter returns false when the value could not be written to disk; it is then kept for the session.
    static bool SetPlayerID(int playerID);
    static bool SetPlayerAvatar(int avatarID);
    static bool SetUsername(std::string_view username);
    static bool SetCoin(int coin);
    static bool SetTrophy(int trophy);
    static bool SetEmail(std::string_view email);
    static bool DeleteEmail();
};

} // namespace Quillmere::Account
