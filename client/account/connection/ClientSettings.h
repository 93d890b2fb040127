#pragma once
// The client's build settings for finding and reaching the game server, with their documented defaults.
// The executable fills one record from its command line and installs it with Use() before the first screen
// is built; every service reads the installed record when it is created.

#include "messages/ConnectionMessages.h"

#include <string>
#include <vector>

namespace Quillmere::Account {

struct ClientSettings {
    // The build's store, copied into the authentication step's market ("--market").
    Models::Market Market = Models::Market::CafeBazaar;

    // Server-list endpoints, tried in this order ("--server-list", repeatable). The defaults are three
    // different hosts that all name this machine, so that an unconfigured client finds the reference server
    // and never contacts a third party; a store build lists its own hosts here.
    std::vector<std::string> HostServerLinks = DefaultHostServerLinks();

    // The game-server address in use before any is chosen.
    std::string ServerIP = "127.0.0.1";
    int ServerPort = 2023;
    // Probed when every endpoint failed and no address that answered before is stored ("--fallback-server").
    std::string FallbackServerIP = "localhost";
    int FallbackServerPort = 2023;

    // Skip discovery and connect to LocalServerIP:LocalServerPort at once ("--local", "--server HOST:PORT").
    bool ConnectToLocalServer = false;
    std::string LocalServerIP = "127.0.0.1";
    int LocalServerPort = 2023;
    // When false the manual-connect controls are shown instead of discovery ("--manual-connect").
    bool AutoConnect = true;
    // Probe slots of the discovery pool; never fewer than three are built.
    int ProbeSlots = 3;

    // Addresses of the internet check until the server sends its own ("--ping-targets"). Loopback by default
    // for the same reason as the endpoints; a store build lists well-known public addresses.
    std::vector<std::string> PingTargets = DefaultPingTargets();
    int PingTimeoutMilliseconds = 10000;

    // Base address of the geo-IP service; the lookup GETs GeoIpUrl + "/json" ("--geoip-url").
    std::string GeoIpUrl = "http://127.0.0.1:8080";

    // TLS on the game connection: off by default. ServerName is the name the certificate must carry (empty:
    // the host connected to); CaFile an extra trusted CA bundle in PEM.
    bool UseTls = false;
    std::string TlsServerName;
    std::string TlsCaFile;

    static std::vector<std::string> DefaultHostServerLinks();
    static std::vector<std::string> DefaultPingTargets();

    // The installed record; the defaults until Use() is called.
    static const ClientSettings& Current();
    // Installs the record and applies its transport part (TLS) to the connection layer.
    static void Use(ClientSettings settings);
    // Back to the defaults (tests).
    static void Reset();
};

} // namespace Quillmere::Account
