/*
 * Keeps the state of one advert card from opening to hiding; a close pressed before the countdown
 * runs out forfeits the reward.
 */
#include "platform/ads/AdvertCard.h"

#include <algorithm>

namespace Quillmere::Platform {

void AdvertCard::PressClose() {
    if (visible)
        closePressed = true;
}

void AdvertCard::Open(std::string networkName, double countdownSeconds) {
    visible = true;
    network = std::move(networkName);
    secondsLeft = std::max(0.0, countdownSeconds);
    closePressed = false;
    rewardEarned = false;
}

bool AdvertCard::Advance(double seconds) {
    if (!visible || rewardEarned || closePressed)
        return false;
    secondsLeft = std::max(0.0, secondsLeft - std::max(0.0, seconds));
    if (secondsLeft > 0)
        return false;
    rewardEarned = true;
    return true;
}

// Leaves the reward flag as it was, since AdvertStandIn::Update still reads it after hiding.
void AdvertCard::Hide() { visible = false; }

} // namespace Quillmere::Platform
