// The connection tests' scripted game server, built into this binary for the sessions over loopback.
#include "tests/client/account/connection/ScriptedGamePeer.cpp"
