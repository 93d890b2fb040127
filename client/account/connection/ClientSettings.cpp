/*
 * Keeps one settings record for the whole process in a function-local static, built with the
 * defaults on first access. Readers get const references to it, and replacing it also copies the
 * TLS fields into the connection layer's static state.
 */
#include "client/account/connection/ClientSettings.h"

#include "client/transport/TcpPeer.h"

#include <utility>

namespace Quillmere::Account {
namespace {

ClientSettings& Installed() {
    static ClientSettings settings;
    return settings;
}

} // namespace

std::vector<std::string> ClientSettings::DefaultHostServerLinks() {
    return {
        "http://127.0.0.1:8080/wordpress/AppServer/Quillmere/index.php",
        "http://localhost:8080/AppServer/Quillmere/index.php",
        "http://[::1]:8080/AppServer/Quillmere/index.php",
    };
}

std::vector<std::string> ClientSettings::DefaultPingTargets() {
    return {"127.0.0.1", "::1", "127.0.0.2", "127.0.0.3", "127.0.0.4"};
}

const ClientSettings& ClientSettings::Current() {
    return Installed();
}

void ClientSettings::Use(ClientSettings settings) {
    // Assigns into the same object, so a reference from Current() stays valid and shows the new
    // values.
    Installed() = std::move(settings);
    const ClientSettings& installed = Installed();
    Networking::TcpPeer::UseSSL = installed.UseTls;
    Networking::TcpPeer::SetTlsSettings(Networking::TlsSettings{installed.TlsServerName, installed.TlsCaFile});
}

void ClientSettings::Reset() {
    Use(ClientSettings{});
}

} // namespace Quillmere::Account
