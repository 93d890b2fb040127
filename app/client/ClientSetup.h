#pragma once
// Turns the command line into the client's build settings and puts the process-wide services and the first
// screen in place, exactly once per run.

#include "app/client/ClientOptions.h"

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Account {
struct ClientSettings;
}

namespace Quillmere::App {

// The connection settings the command line asks for, over the built-in defaults.
Account::ClientSettings MakeClientSettings(const ClientOptions& options);

// Installs the settings, builds the process-wide singletons under the world's persistent root, registers the
// screens and asks for "Loading". The platform services must already be in place.
void SetUpClient(const ClientOptions& options, Engine::World& world);

} // namespace Quillmere::App
