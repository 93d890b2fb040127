/*
 * Maps each profile value to one key in the engine's shared preferences. Nothing is cached here,
 * so a getter reads what the store holds at that moment, and the setters pass on the store's own
 * success result. The email has an extra step that keeps it out of input recordings.
 */
#include "client/account/auth/PlayerPreferences.h"

#include "engine/support/InputRecorder.h"
#include "engine/support/Preferences.h"

namespace Quillmere::Account {
namespace {

// These strings name values already saved on players' devices; changing one makes the old value
// unreachable, and its getter falls back to 0 or empty.
constexpr const char* PlayerIDKey = "PlayerID";
constexpr const char* PlayerAvatarKey = "PlayerAvatar";
constexpr const char* UsernameKey = "Username";
constexpr const char* CoinKey = "Coin";
constexpr const char* TrophyKey = "Trophy";
constexpr const char* EmailKey = "Email";

Engine::Preferences& Stored() { return Engine::Preferences::Shared(); }

} // namespace

// A result of 0 can mean a stored 0 or no stored value; the caller cannot tell them apart.
int PlayerPreferences::PlayerID() { return Stored().GetInt(PlayerIDKey); }
int PlayerPreferences::PlayerAvatar() { return Stored().GetInt(PlayerAvatarKey); }
std::string PlayerPreferences::Username() { return Stored().GetString(UsernameKey); }
int PlayerPreferences::Coin() { return Stored().GetInt(CoinKey); }
int PlayerPreferences::Trophy() { return Stored().GetInt(TrophyKey); }
std::string PlayerPreferences::Email() { return Stored().GetString(EmailKey); }

bool PlayerPreferences::SetPlayerID(int playerID) { return Stored().SetInt(PlayerIDKey, playerID); }
bool PlayerPreferences::SetPlayerAvatar(int avatarID) { return Stored().SetInt(PlayerAvatarKey, avatarID); }
bool PlayerPreferences::SetUsername(std::string_view username) { return Stored().SetString(UsernameKey, username); }
bool PlayerPreferences::SetCoin(int coin) { return Stored().SetInt(CoinKey, coin); }
bool PlayerPreferences::SetTrophy(int trophy) { return Stored().SetInt(TrophyKey, trophy); }
// The address is registered with the recorder before the store is touched, so it stays out of
// recordings even when the write fails and this returns false.
bool PlayerPreferences::SetEmail(std::string_view email) {
    // The address identifies the player, wherever the client learned it; a session recording keeps it out.
    Engine::InputRecorder::KeepOutOfRecording(std::string(email));
    return Stored().SetString(EmailKey, email);
}
// Removes the key itself, so Email reads as empty afterwards.
bool PlayerPreferences::DeleteEmail() { return Stored().DeleteKey(EmailKey); }

} // namespace Quillmere::Account
