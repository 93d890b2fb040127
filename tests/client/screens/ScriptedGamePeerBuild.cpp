// The connection tests' scripted game server, built into this binary as well for the start-up over loopback.
#include "tests/client/account/connection/ScriptedGamePeer.cpp"
