#pragma once
// The desktop stand-in behind all three advert networks: no network traffic; a load ends after a short
// delay, filled at a configurable rate, and a show opens the advert card until it is closed.

#include "platform/ads/AdvertCard.h"
#include "platform/ads/AdvertPresenter.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Quillmere::Platform {

struct AdStandInSettings {
    double LoadDelaySeconds = 1.0;
    double FillRate = 1.0; // 0 never fills, 1 always does
    double CountdownSeconds = 5.0;
    double RefillDelaySeconds = 30.0; // how soon a self-refilling network tries again after no fill
    unsigned Seed = 0;                // fixes the fill decisions; 0 takes one from the system
};

struct AdvertShowEvents {
    std::function<void()> Opened;
    std::function<void()> Rewarded;
    std::function<void(bool rewarded)> Closed;
    std::function<void(const std::string& message)> Failed;
};

class AdvertStandIn {
public:
    AdvertStandIn(AdStandInSettings settings, AdvertPresenter& presenter);

    const AdStandInSettings& Settings() const { return settings; }
    AdvertCard& Card() { return card; }

    // Runs the action after the delay, from Update, on the main thread.
    void After(double seconds, std::function<void()> action);
    // After the load delay, tells whether an advert was filled.
    void Load(std::function<void(bool filled)> onLoaded);
    // Opens the card; fails at once (through Failed) while another advert is on screen.
    void Show(const std::string& networkName, AdvertShowEvents events);

    // Advances timers and the card by the frame's duration; call once per frame.
    void Update(double deltaSeconds);

private:
    struct Timer {
        double SecondsLeft;
        std::function<void()> Action;
    };

    AdStandInSettings settings;
    AdvertPresenter& presenter;
    std::mt19937 random;
    AdvertCard card;
    AdvertShowEvents showing;
    std::vector<Timer> timers;
};

} // namespace Quillmere::Platform
