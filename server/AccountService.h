#pragma once
// Who a connection speaks for (authentication, reconnection, Google link) and the profile requests.

#include "server/AccountBook.h"
#include "server/AccountCreationLimit.h"

#include "messages/Records.h"

#include <optional>
#include <string>

namespace Quillmere::Server {

struct AuthenticationOutcome {
    Models::AuthenticateResponse Response;
    // Set when the connection may act for this player from now on.
    std::optional<int> PlayerId;
};

struct GoogleLinkOutcome {
    Models::LoginWithGoogleResponse Response;
    // The player the device belongs to afterwards (another one for PlayerDeviceIDChanged).
    std::optional<int> PlayerId;
};

class AccountService {
public:
    static constexpr std::size_t MaxDeviceIdBytes = 128;
    static constexpr std::size_t MinUsernameLength = 4;   // in characters, after trimming
    static constexpr std::size_t MaxUsernameLength = 20;
    static constexpr int LeaderboardSize = 50;

    explicit AccountService(AccountBook& book);

    // A device not seen before gets a new account, within what the source address may create.
    AuthenticationOutcome Authenticate(const Models::AuthenticateRequest& request, const std::string& address);
    // The player of a known device; empty when the device never authenticated.
    std::optional<int> FindDevicePlayer(const std::optional<std::string>& deviceId);
    GoogleLinkOutcome LoginWithGoogle(int playerId, const std::string& deviceId,
                                      const Models::LoginWithGoogleRequest& request);

    Models::GetProfileResponse GetProfile(int playerId);
    Models::ChangeUsernameResponse ChangeUsername(int playerId, const Models::ChangeUsernameRequest& request);
    Models::ChangeAvatarResponse ChangeAvatar(int playerId, const Models::ChangeAvatarRequest& request);
    Models::GetLeaderboardsResponse GetLeaderboards(int playerId);

    Models::GeneralConfigs BuildGeneralConfigs() const;

    // The name as it will be stored: surrounding white space removed; empty when it is not an acceptable name
    // (too short or long, not UTF-8, control characters or characters that steer the direction of the text).
    static std::optional<std::string> CleanUsername(const std::string& name);
    // Lower-cased and trimmed; empty when it does not look like an address.
    static std::optional<std::string> CleanEmail(const std::string& email);

private:
    AccountBook& book;
    AccountCreationLimit creationLimit;
};

} // namespace Quillmere::Server
