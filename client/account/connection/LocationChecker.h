#pragma once
// Decides once per authentication which country the player is in. Builds for the Iranian stores assume
// Iran; the Google Play build asks the geo-IP service and also accepts the device's time zone as evidence.
// A component of the loading screen.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Quillmere::Account {

class LocationChecker : public Engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* Iran = "Iran";
    // A geo-IP answer is a few hundred bytes; a longer reply is refused before it is read whole.
    static constexpr std::size_t GeoMaxBodyBytes = 16 * 1024;

    // The country of the last decision; "Iran" while no lookup has said otherwise.
    static inline std::string Country = Iran;
    static bool IsPlayerInIran() { return Country == Iran; }

    // The first checker created that still lives; while none is registered, the one on the current screen,
    // and when the screen has none, a new one made on it (FindOrCreateOnScreen): the loading flow must
    // always be able to ask. Null only without a current world.
    static LocationChecker* FindOrCreateOnScreen();
    using Slot = Engine::SingletonSlot<LocationChecker, Engine::SingletonPolicy::KeepFirstIgnoreLater,
        &LocationChecker::FindOrCreateOnScreen>;
    static LocationChecker* Instance() { return Slot::Instance(); }

    // Decides the country, then runs exactly one of the two actions (the second when the lookup failed).
    void GetPlayerLocation(Action afterCheckAction, Action checkFailedAction);
    static bool IsDeviceTimeZoneInIran();

    void Awake() override;
    void OnDestroy() override;

private:
    void StartGeoLookup();
    void Finish(bool succeeded);

    Action afterCheckAction;
    Action checkFailedAction;
};

} // namespace Quillmere::Account
