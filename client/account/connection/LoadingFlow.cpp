/*
 * Holds two process-wide slots: a non-owning pointer to the active flow and an optional market
 * override. Neither setter touches the other slot.
 */
#include "client/account/connection/LoadingFlow.h"

#include "client/account/connection/ClientSettings.h"

#include <optional>

namespace Quillmere::Account {
namespace {

LoadingFlow*& Installed() {
    static LoadingFlow* flow = nullptr;
    return flow;
}

std::optional<Models::Market>& PublishedMarket() {
    static std::optional<Models::Market> market;
    return market;
}

} // namespace

LoadingFlow* LoadingFlow::Current() {
    return Installed();
}

void LoadingFlow::Install(LoadingFlow* flow) {
    Installed() = flow;
}

void LoadingFlow::Uninstall(LoadingFlow* flow) {
    // A flow that ends after its successor was installed must not remove the successor.
    if (Installed() == flow)
        Installed() = nullptr;
}

Models::Market LoadingFlow::BuildMarket() {
    // Without an override the settings are read on each call, so a later ClientSettings::Use still
    // shows through.
    return PublishedMarket().value_or(ClientSettings::Current().Market);
}

void LoadingFlow::SetBuildMarket(Models::Market market) {
    PublishedMarket() = market;
}

void LoadingFlow::ResetBuildMarket() {
    PublishedMarket().reset();
}

} // namespace Quillmere::Account
