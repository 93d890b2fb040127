#pragma once
// What the connection lifecycle and the location check ask of the loading screen and the authentication
// steps. The loading flow installs its implementation while the loading screen lives; tests install a fake.
// With nothing installed, status updates and maintenance texts are only logged.

#include "messages/ConnectionMessages.h"

#include <string>

namespace Quillmere::Account {

class LoadingFlow {
public:
    virtual ~LoadingFlow() = default;

    // The loading screen's status line and bar (percent in 0-100).
    virtual void UpdateStatus(const std::string& title, float progressPercent) = 0;
    // The maintenance popup; nothing in the flow continues from it.
    virtual void ShowMaintenanceMessage(const std::string& message) = 0;
    // The connection is up on the loading screen: locate, accept the policy, authenticate.
    virtual void StartAuthenticationProcess() = 0;

    // The installed flow, or null.
    static LoadingFlow* Current();
    // Installs (or, with null, removes) the flow. Uninstall only the flow that is installed.
    static void Install(LoadingFlow* flow);
    static void Uninstall(LoadingFlow* flow);

    // The build's store, as the authentication step holds it; settable so that the step can publish its
    // own copy. The installed client settings' market until set.
    static Models::Market BuildMarket();
    static void SetBuildMarket(Models::Market market);
    static void ResetBuildMarket();
};

} // namespace Quillmere::Account
