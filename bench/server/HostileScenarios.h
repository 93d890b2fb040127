#pragma once
// The load tool's scenarios of a hostile crowd, each beside players who behave, from an address of their own:
//   takeover   one attacker opens many connections, each authenticating as the same device (or as devices
//              told to update, or as many devices); then a newcomer authenticates;
//   idleflood  an attacker opens idle connections as fast as the machine lets it, while players arrive who take
//              a while from connecting to authenticating;
//   noread     clients that authenticate, send a burst of leaderboard requests and never read, beside a client
//              pinging; the server's peak resident memory;
//   accounts   a few connections creating accounts as fast as they can.
// Each returns the tool's exit code: 0 when the goal it names held.

#include "bench/server/LoadSettings.h"

namespace Quillmere::Load {

int RunTakeover(const Settings& settings);
int RunIdleFlood(const Settings& settings);
int RunNoRead(const Settings& settings);
int RunAccounts(const Settings& settings);

} // namespace Quillmere::Load
