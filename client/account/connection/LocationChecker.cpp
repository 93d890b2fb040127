/*
 * Settles the player's country and reports back through one of two stored callbacks. Builds for
 * other markets than Google Play finish at once with Iran; the Google Play build sends an HTTP
 * lookup and finishes when the reply comes. Every outcome passes through Finish, which empties the
 * callbacks before running one, so a callback may start another check. The country itself is
 * static and outlives the component.
 */
#include "client/account/connection/LocationChecker.h"

#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/GeoData.h"
#include "client/account/connection/LoadingFlow.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "platform/Services.h"

#include <utility>

namespace Quillmere::Account {
namespace {

std::string GeoLookupAddress() {
    std::string base = ClientSettings::Current().GeoIpUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/json";
}

std::string FailureText(const Platform::HttpResponse& response) {
    // Goes from the most specific cause to the least; the status code is reported only when the
    // transfer itself succeeded.
    if (!response.ErrorText.empty())
        return response.ErrorText;
    if (!response.TransferSucceeded())
        return Platform::HttpTransferResultName(response.Result);
    return "HTTP status " + std::to_string(response.StatusCode);
}

} // namespace

LocationChecker* LocationChecker::FindOrCreateOnScreen() {
    Engine::World* world = Engine::World::Current();
    if (!world)
        return nullptr;
    if (auto* found = world->ScreenRoot().GetComponentInChildren<LocationChecker>(true))
        return found;
    // The flow must always be able to ask; a checker of its own on the screen goes with the screen.
    return world->ScreenRoot().CreateChild("LocationChecker")->AddComponent<LocationChecker>();
}

void LocationChecker::Awake() {
    Slot::Register(this);
}

void LocationChecker::OnDestroy() {
    Slot::Clear(this);
}

void LocationChecker::GetPlayerLocation(Action afterCheck, Action checkFailed) {
    // Reset before every check, because a failed lookup leaves Country alone: after an earlier
    // "Germany", a failure ends with "Iran".
    Country = Iran;
    afterCheckAction = std::move(afterCheck);
    checkFailedAction = std::move(checkFailed);
    if (LoadingFlow::BuildMarket() != Models::Market::GooglePlayStore) {
        // Runs the callback before GetPlayerLocation returns, so callers must be ready for it at
        // that point.
        Finish(true);
        return;
    }
    StartGeoLookup();
}

void LocationChecker::StartGeoLookup() {
    Log::Debug("Getting Geo Data...");
    Platform::HttpClient* http = Platform::Services::Current().Http;
    if (!http) {
        Log::Debug("Failed Getting Geo Data: no HTTP client");
        Finish(false);
        return;
    }
    // The reply may come after the screen is gone; then nobody is left to continue.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Platform::HttpRequest request;
    request.Url = GeoLookupAddress();
    request.MaxBodyBytes = GeoMaxBodyBytes;
    http->Get(std::move(request), [self](const Platform::HttpResponse& response) {
        // The handle gives null once the component is gone, which is why the lambda captures it
        // and not `this`.
        auto* checker = static_cast<LocationChecker*>(self.Get());
        if (!checker)
            return;
        if (!response.TransferSucceeded() || response.StatusCode < 200 || response.StatusCode > 299) {
            Log::Debug("Failed Getting Geo Data: " + FailureText(response));
            checker->Finish(false);
            return;
        }
        const auto data = GeoData::Parse(response.Body);
        if (!data) {
            Log::Error("Could not get geo data: " + Log::Printable(data.Error()));
            checker->Finish(false);
            return;
        }
        if (!data->Succeeded()) {
            Log::Error("Unsuccessful geo data request: " + Log::Printable(response.Body));
            checker->Finish(false);
            return;
        }
        Log::Debug("Got player geo data:   " + Log::Printable(response.Body));
        // Any one sign of Iran is enough, and the time zone is read only when the reply names
        // another country. A reply of "DE" and "Germany" on a device with offset "03:30:00" still
        // gives Iran; with offset "01:00:00" it gives "Germany".
        if (data->countryCode == "IR" || data->country == Iran || IsDeviceTimeZoneInIran())
            Country = Iran;
        else
            Country = data->country;
        Log::Debug("Player is in " + Log::Printable(Country));
        checker->Finish(true);
    });
}

void LocationChecker::Finish(bool succeeded) {
    // Taken out first: an action may start the next check, which stores new actions.
    Action after = std::move(afterCheckAction);
    Action failed = std::move(checkFailedAction);
    // A moved-from std::function has an unspecified state, so both members are cleared explicitly.
    afterCheckAction = nullptr;
    checkFailedAction = nullptr;
    Action& chosen = succeeded ? after : failed;
    if (chosen)
        chosen();
}

bool LocationChecker::IsDeviceTimeZoneInIran() {
    Platform::DeviceInfo* device = Platform::Services::Current().Device;
    const Platform::TimeZoneFacts zone = device ? device->LocalTimeZone() : Platform::ReadLocalTimeZone();
    const std::string offset = zone.BaseUtcOffsetText();
    Log::Debug("TimeZoneInfo DaylightName: " + zone.DaylightName + " DisplayName: " + zone.DisplayName +
               " StandardName: " + zone.StandardName + " BaseUtcOffset: " + offset);
    // The offset must match the whole text, while the daylight name only has to contain "Iran" or
    // equal "+0430".
    return zone.DaylightName == "+0430" || zone.DaylightName.find(Iran) != std::string::npos || offset == "03:30:00";
}

} // namespace Quillmere::Account
