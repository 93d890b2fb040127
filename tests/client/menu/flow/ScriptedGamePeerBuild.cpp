// The connection tests' scripted game server, built into this binary for the menu's loopback session.
#include "tests/client/account/connection/ScriptedGamePeer.cpp"
