#pragma once
// Build settings of advert mediation: the networks' application keys and the identifiers of the booster
// slot on each network. Never shown to the player and never logged. The executable may install other values
// with Use() before authentication; the placements read the installed record when they are created.

#include <string>

namespace Quillmere::Services {

struct AdSettings {
    // Tapsell's application key: 70 lowercase letters.
    std::string TapsellAppKey = "qpzmtwlxkrbvnsdhcyfagjueoiqpzmtwlxkrbvnsdhcyfagjueoiqpzmtwlxkrbvnsdhcy";
    // Adivery's application id: a UUID.
    std::string AdiveryAppId = "5b1f3c2e-8d4a-4e61-9c7b-2a0f6e3d9b18";
    // The booster slot on each network.
    std::string AdiveryBoosterPlacementId = "c7e2a941-3f5d-4b8e-a06c-91d4f2b7e35a";
    std::string TapsellBoosterZoneId = "64a1f0c3b7e29d5f81c4a6e0";
    std::string AdmobBoosterAdUnitId = "ca-app-pub-4827139056218834/7316402958";

    static const AdSettings& Current();
    static void Use(AdSettings settings);
    static void Reset();
};

} // namespace Quillmere::Services
