#pragma once
// How the match side reaches players: through whichever connection currently speaks for them.

#include "messages/Message.h"

namespace Quillmere::Server {

class PlayerChannel {
public:
    virtual ~PlayerChannel() = default;
    // Dropped when the player has no open connection (the client catches up with PlayerBackRequest).
    virtual void SendToPlayer(int playerId, const Models::Message& event) = 0;
    virtual bool IsConnected(int playerId) const = 0;
};

} // namespace Quillmere::Server
