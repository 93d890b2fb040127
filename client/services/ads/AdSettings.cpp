/*
 * Holds the process's one settings record, which Use replaces and Reset returns to its defaults,
 * and names the advert slots for the log.
 */
#include "client/services/ads/AdSettings.h"

#include "client/services/ads/AdPlacement.h"

#include <utility>

namespace Quillmere::Services {
namespace {

// Created at first use. Current returns a reference to it, so a later Use also changes what
// earlier callers see.
AdSettings& Installed() {
    static AdSettings settings;
    return settings;
}

} // namespace

const char* AdPlacementName(AdPlacement placement) {
    switch (placement) {
    case AdPlacement::Booster:
        return "Booster";
    }
    return "Unknown";
}

const AdSettings& AdSettings::Current() { return Installed(); }
void AdSettings::Use(AdSettings settings) { Installed() = std::move(settings); }
void AdSettings::Reset() { Installed() = AdSettings{}; }

} // namespace Quillmere::Services
