/*
 * Supplies the shared base of the network placements: it stores the network, slot and id that a
 * subclass passes in, and prefixes log text with the slot's name.
 */
#include "client/services/ads/RewardedAdPlacement.h"

#include "engine/support/Log.h"

#include <utility>

namespace Quillmere::Services {

RewardedAdPlacement::RewardedAdPlacement(Models::AdNetwork adNetwork, Services::AdPlacement adPlacement,
                                         std::string adPlacementID)
    : adNetwork(adNetwork), adPlacement(adPlacement), adPlacementID(std::move(adPlacementID)) {}

void RewardedAdPlacement::LogLine(const std::string& text) const {
    Log::Debug(std::string(AdPlacementName(adPlacement)) + text);
}

} // namespace Quillmere::Services
