/*
 * Fills the two picture catalogues from code, deriving each sprite name from an id or an enum
 * value. Each builder creates a child node under the given parent, adds the catalogue component
 * and then pushes its entries. The order of those pushes matters, because the catalogues use entry
 * 0 as the fallback and the avatar list is indexed directly by id.
 */
#include "client/services/pictures/PictureCatalogueLayout.h"

#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {
namespace {

using Engine::MakeSprite;
using Models::BundleBoosterType;
using Models::Rarity;

// The enum cannot be iterated, so the bundle types are listed by hand. A type left out here gets
// no entry, and GetBundleBoosterSprite then logs a warning and returns null for it.
constexpr BundleBoosterType BundleTypes[] = {
    BundleBoosterType::Specific,         BundleBoosterType::RandomCommon,          BundleBoosterType::RandomGold,
    BundleBoosterType::RandomLegendary,  BundleBoosterType::RandomCommonGold,      BundleBoosterType::RandomCommonLegendary,
    BundleBoosterType::RandomGoldLegendary, BundleBoosterType::Random,
};

struct FrameName {
    Rarity Which;
    const char* Name;
};
// One frame for each rarity; unlike boosters, a rarity without an entry has no fallback picture.
constexpr FrameName Frames[] = {
    {Rarity::Common, "frame_common"}, {Rarity::Gold, "frame_gold"}, {Rarity::Legendary, "frame_legendary"}};

constexpr const char* InactiveBoosterName = "booster_inactive";

std::string BoosterName(int id) { return "booster_" + std::to_string(id); }
std::string LockedBoosterName(int id) { return BoosterName(id) + "_locked"; }
// The name contains the enum's numeric value, so renumbering BundleBoosterType would make the
// types ask for different sprites.
std::string BundleName(BundleBoosterType type) { return "bundle_" + std::to_string(static_cast<int>(type)); }
std::string AvatarName(int id) { return "avatar_" + std::to_string(id); }

} // namespace

ResourcesStaticData* PictureCatalogueLayout::BuildBoosterPictures(Engine::Node& parent) {
    auto* catalogue = parent.CreateChild("ResourcesStaticData")->AddComponent<ResourcesStaticData>();
    // Booster 1 is entry 0, the picture of an id the list does not know.
    for (int id = 1; id <= BoosterCount; ++id)
        catalogue->boostersSprites.push_back({id, MakeSprite(BoosterName(id)), MakeSprite(LockedBoosterName(id))});
    catalogue->inactiveBoosterSprite = MakeSprite(InactiveBoosterName);
    for (BundleBoosterType type : BundleTypes)
        catalogue->bundleBoosterSprites.push_back({type, MakeSprite(BundleName(type))});
    for (const FrameName& frame : Frames)
        catalogue->boosterFrameSprites.push_back({frame.Which, MakeSprite(frame.Name)});
    return catalogue;
}

AvatarManager* PictureCatalogueLayout::BuildAvatars(Engine::Node& parent) {
    auto* avatars = parent.CreateChild("AvatarManager")->AddComponent<AvatarManager>();
    // Avatars carry no id of their own, so they must be pushed from 0 upward without gaps: entry 5
    // has to be "avatar_5". Booster entries, in contrast, store their id and are searched by it.
    for (int id = 0; id < AvatarCount; ++id)
        avatars->avatarSprites.push_back(MakeSprite(AvatarName(id)));
    return avatars;
}

} // namespace Quillmere::Services
