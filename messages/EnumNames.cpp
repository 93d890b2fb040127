/*
 * Maps enum values of the message records to fixed texts that equal the enumerators' names. The
 * functions share one shape and no state: a switch returns a string literal, and a value that
 * matches no case drops out of the switch to "Unknown". The result is therefore never null, lives
 * as long as the program and must not be freed. Adding an enumerator means adding its case here
 * too, or it reads as "Unknown".
 */
#include "messages/Records.h"

namespace Quillmere::Models {

const char* RequestValidityStateName(RequestValidityState value)
{
    // The switch has no default label, so compilers that check switches over enums can report an
    // enumerator without a case; a default returning "Unknown" would silence that.
    switch (value) {
    case RequestValidityState::Valid: return "Valid";
    case RequestValidityState::Invalid: return "Invalid";
    }
    return "Unknown";
}

const char* TileTokenName(TileToken value)
{
    switch (value) {
    case TileToken::None: return "None";
    case TileToken::Health: return "Health";
    case TileToken::Damage: return "Damage";
    case TileToken::Nuke: return "Nuke";
    case TileToken::Grenade: return "Grenade";
    }
    // Reached for numbers without an enumerator, which the enum can hold because its underlying
    // type is fixed: static_cast<TileToken>(5) matches no case and ends here.
    return "Unknown";
}

const char* PlayerActionName(PlayerAction value)
{
    switch (value) {
    case PlayerAction::GotHealth: return "GotHealth";
    case PlayerAction::ChargedNuke: return "ChargedNuke";
    case PlayerAction::GotHitWithNormalDamage: return "GotHitWithNormalDamage";
    case PlayerAction::GotHitWithNuke: return "GotHitWithNuke";
    case PlayerAction::GotHitWithGrenade: return "GotHitWithGrenade";
    }
    // PlayerAction runs from 0 to 4, so -1 or 5 ends here instead of running off the end of the
    // function, which would be undefined behaviour.
    return "Unknown";
}

const char* GameResultName(GameResult value)
{
    switch (value) {
    case GameResult::Win: return "Win";
    case GameResult::Lose: return "Lose";
    case GameResult::Draw: return "Draw";
    }
    return "Unknown";
}

// "OK" is also the text of other result enums in this file, so the text alone does not tell which
// enum it came from.
const char* FindMatchResponseResultName(FindMatchResponseResult value)
{
    switch (value) {
    case FindMatchResponseResult::OK: return "OK";
    case FindMatchResponseResult::NotEnoughResource: return "NotEnoughResource";
    }
    return "Unknown";
}

const char* BoosterTypeName(BoosterType value)
{
    switch (value) {
    case BoosterType::LockBooster: return "LockBooster";
    case BoosterType::NukeForceBooster: return "NukeForceBooster";
    case BoosterType::AttackBooster: return "AttackBooster";
    case BoosterType::EpicBooster: return "EpicBooster";
    case BoosterType::ShieldBooster: return "ShieldBooster";
    case BoosterType::NukePlusBooster: return "NukePlusBooster";
    case BoosterType::BombPlusBooster: return "BombPlusBooster";
    case BoosterType::MineBooster: return "MineBooster";
    }
    return "Unknown";
}

const char* RarityName(Rarity value)
{
    switch (value) {
    case Rarity::Common: return "Common";
    case Rarity::Gold: return "Gold";
    case Rarity::Legendary: return "Legendary";
    }
    return "Unknown";
}

// The names differ mostly in their endings, and "Random" is the beginning of six others, so texts
// have to be compared whole and not by prefix.
const char* BundleBoosterTypeName(BundleBoosterType value)
{
    switch (value) {
    case BundleBoosterType::Specific: return "Specific";
    case BundleBoosterType::RandomCommon: return "RandomCommon";
    case BundleBoosterType::RandomGold: return "RandomGold";
    case BundleBoosterType::RandomLegendary: return "RandomLegendary";
    case BundleBoosterType::RandomCommonGold: return "RandomCommonGold";
    case BundleBoosterType::RandomCommonLegendary: return "RandomCommonLegendary";
    case BundleBoosterType::RandomGoldLegendary: return "RandomGoldLegendary";
    case BundleBoosterType::Random: return "Random";
    }
    return "Unknown";
}

// "CantClaim" and "CanClaim" are one letter apart but stand for opposite states; keep each text
// paired with its own enumerator when editing.
const char* PlayerProgressionRewardStatusName(PlayerProgressionRewardStatus value)
{
    switch (value) {
    case PlayerProgressionRewardStatus::CantClaim: return "CantClaim";
    case PlayerProgressionRewardStatus::CanClaim: return "CanClaim";
    case PlayerProgressionRewardStatus::Claimed: return "Claimed";
    }
    return "Unknown";
}

const char* BuyOneBoosterResponseResultName(BuyOneBoosterResponseResult value)
{
    switch (value) {
    case BuyOneBoosterResponseResult::OK: return "OK";
    case BuyOneBoosterResponseResult::NotEnoughCoin: return "NotEnoughCoin";
    case BuyOneBoosterResponseResult::NotUnlocked: return "NotUnlocked";
    case BuyOneBoosterResponseResult::AlreadyHasBooster: return "AlreadyHasBooster";
    }
    return "Unknown";
}

// Unlike the single purchase above, this enum has no AlreadyHasBooster case here, so the two
// functions cannot share one table.
const char* BuyBoosterBatchResponseResultName(BuyBoosterBatchResponseResult value)
{
    switch (value) {
    case BuyBoosterBatchResponseResult::OK: return "OK";
    case BuyBoosterBatchResponseResult::NotEnoughCoin: return "NotEnoughCoin";
    case BuyBoosterBatchResponseResult::NotUnlocked: return "NotUnlocked";
    }
    return "Unknown";
}

const char* GetFreeBoosterResponseResultName(GetFreeBoosterResponseResult value)
{
    switch (value) {
    case GetFreeBoosterResponseResult::OK: return "OK";
    case GetFreeBoosterResponseResult::NotAvailable: return "NotAvailable";
    case GetFreeBoosterResponseResult::AlreadyHasBooster: return "AlreadyHasBooster";
    }
    return "Unknown";
}

// AlreadyHasBooster occurs in three separate enums; the qualified case labels keep them apart
// although the returned text is the same.
const char* GetBoosterFromAdResponseResultName(GetBoosterFromAdResponseResult value)
{
    switch (value) {
    case GetBoosterFromAdResponseResult::OK: return "OK";
    case GetBoosterFromAdResponseResult::NoRemainedAd: return "NoRemainedAd";
    case GetBoosterFromAdResponseResult::AlreadyHasBooster: return "AlreadyHasBooster";
    }
    return "Unknown";
}

const char* ChangeUsernameResultName(ChangeUsernameResult value)
{
    switch (value) {
    case ChangeUsernameResult::OK: return "OK";
    case ChangeUsernameResult::IsRepetitive: return "IsRepetitive";
    }
    return "Unknown";
}

const char* ChangeAvatarResultName(ChangeAvatarResult value)
{
    switch (value) {
    case ChangeAvatarResult::OK: return "OK";
    case ChangeAvatarResult::NotActive: return "NotActive";
    }
    return "Unknown";
}

const char* MarketName(Market value)
{
    switch (value) {
    case Market::CafeBazaar: return "CafeBazaar";
    case Market::GooglePlayStore: return "GooglePlayStore";
    case Market::Myket: return "Myket";
    }
    return "Unknown";
}

// Only the OK case gives "OK"; the other three outcomes keep their own texts, so a caller can tell
// them apart without the number.
const char* AuthenticateResponseResultName(AuthenticateResponseResult value)
{
    switch (value) {
    case AuthenticateResponseResult::OK: return "OK";
    case AuthenticateResponseResult::LoggedInByDifferentDeviceID: return "LoggedInByDifferentDeviceID";
    case AuthenticateResponseResult::NewerVersionAvailable: return "NewerVersionAvailable";
    case AuthenticateResponseResult::ForceUpdate: return "ForceUpdate";
    }
    return "Unknown";
}

const char* AdNetworkName(AdNetwork value)
{
    switch (value) {
    case AdNetwork::Tapsell: return "Tapsell";
    case AdNetwork::Adivery: return "Adivery";
    case AdNetwork::Admob: return "Admob";
    }
    return "Unknown";
}

const char* ReconnectResponseResultName(ReconnectResponseResult value)
{
    switch (value) {
    case ReconnectResponseResult::OK: return "OK";
    case ReconnectResponseResult::Error: return "Error";
    }
    return "Unknown";
}

// There is no OK case in this switch, so a check for the text "OK" would never match a result from
// here.
const char* LoginWithGoogleResponseResultName(LoginWithGoogleResponseResult value)
{
    switch (value) {
    case LoginWithGoogleResponseResult::EmailSetForThisUser: return "EmailSetForThisUser";
    case LoginWithGoogleResponseResult::PlayerDeviceIDChanged: return "PlayerDeviceIDChanged";
    }
    return "Unknown";
}

} // namespace Quillmere::Models
