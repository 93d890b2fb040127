#pragma once
// The full-screen card of a stand-in advert, as state: visible, seconds left, close pressed, reward earned.
// The window layer draws it; the countdown ending earns the reward, pressing close ends the advert.

#include <string>

namespace Quillmere::Platform {

class AdvertCard {
public:
    bool Visible() const { return visible; }
    const std::string& Network() const { return network; }
    double SecondsLeft() const { return secondsLeft; }
    bool ClosePressed() const { return closePressed; }
    bool RewardEarned() const { return rewardEarned; }

    // The presenter's (or the player's) close button.
    void PressClose();

    // For the stand-in networks.
    void Open(std::string networkName, double countdownSeconds);
    // Advances the countdown; true exactly once, on the step at which the reward is earned.
    bool Advance(double seconds);
    void Hide();

private:
    bool visible = false;
    std::string network;
    double secondsLeft = 0;
    bool closePressed = false;
    bool rewardEarned = false;
};

} // namespace Quillmere::Platform
