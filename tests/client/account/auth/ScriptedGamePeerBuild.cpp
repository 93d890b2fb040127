// The connection tests' scripted game server, built into this binary as well for the end-to-end start-up.
#include "tests/client/account/connection/ScriptedGamePeer.cpp"
