#pragma once
// What the load tool was asked to do, shared by its scenarios, and the loopback addresses its clients come from:
// players from 127.0.0.1 (or spread over 127.0.1.x when there are more than one address should hold), an
// attacker from an address of its own.

#include <asio.hpp>

#include <cstdint>
#include <string>

namespace Quillmere::Load {

struct Settings {
    std::string Scenario = "auth";
    int Connections = 200;
    int Pings = 100;
    // auth: pings each connection keeps in flight.
    int Depth = 1;
    int Waves = 1;
    int WaveSize = 500;
    int Flooders = 50;
    int Writes = 1000;
    int Slow = 500;
    int HoldSeconds = 15;
    int PingIntervalMs = 1000;
    int MaxSeconds = 60;
    int Clients = 200;
    int Requests = 20000;
    int AuthDelayMs = 200;
    // matches: the time between a player's moves, the time over which the players arrive, the length of a match
    // (of the server started here) and the threads the players run on.
    int MoveIntervalMs = 1000;
    int RampSeconds = 10;
    int MatchSeconds = 30;
    int ClientThreads = 4;
    // Addresses the players are spread over; 0: as many as keep each within PlayersPerAddress.
    int Sources = 0;
    std::string AttackerAddress = "127.0.0.2";
    // takeover: one device on every connection ("same-device"), a device each with a version that must update
    // ("force-update", against a server whose minimum version is above 0.0.1), or a device each ("many-devices").
    std::string Variant = "same-device";
    std::uint16_t Port = 0;
    std::uint16_t HttpPort = 0;
    int ServerPid = 0;
    std::string Database;
};

// Players per address when the tool spreads them itself: well within what the server lets one address hold.
constexpr int PlayersPerAddress = 2000;

// The source address of the index-th of count players.
asio::ip::address PlayerSource(const Settings& settings, int index, int count);
asio::ip::address AttackerSource(const Settings& settings);

} // namespace Quillmere::Load
