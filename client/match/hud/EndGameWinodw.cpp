/*
 * Turns a match end event into the texts, pictures, sound and analytics events of the result
 * panel. Prepare sets only the pictures; Open sets them again through the same SetResultSprites,
 * so it does not depend on Prepare having run, then fills the texts and activates the node. Both
 * find the players in the shared GameplayNetwork::RoomPlayers, taking the local index from the
 * network instance and the opponent as the other of two seats. Small helpers skip null views and
 * report absent room data, so a partly filled room still gives a window.
 */
#include "client/match/hud/EndGameWinodw.h"

#include "client/match/network/GameplayNetwork.h"
#include "client/match/network/MatchTraffic.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShowAhead.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Match {
namespace {

using Services::AnalyticsManager;

// A null label is skipped, so callers can pass optional views without testing them.
void SetText(Engine::TextLabel* label, std::string text) {
    if (label)
        label->SetText(std::move(text));
}

void SetSprite(Engine::Image* image, const Engine::SpriteRef& sprite) {
    if (image)
        image->SetSprite(sprite);
}

// A catalogue that has no picture leaves the one the layout gave, rather than an empty panel.
void SetFoundSprite(Engine::Image* image, const Engine::SpriteRef& sprite) {
    if (sprite)
        SetSprite(image, sprite);
}

void Show(Engine::Node* row, bool shown) {
    if (row)
        row->SetActive(shown);
}

// Gives null for an index outside the room and for a seat whose info is not filled in. The pointer
// leads into the shared room list, so use it at once and do not keep it across a change of that
// list.
const Models::RoomPlayerInfo* InfoAt(int index) {
    const auto& room = GameplayNetwork::RoomPlayers;
    if (index < 0 || index >= static_cast<int>(room.size()) || !room[static_cast<std::size_t>(index)].RoomPlayerInfo)
        return nullptr;
    return &*room[static_cast<std::size_t>(index)].RoomPlayerInfo;
}

// Missing health gives an empty label and a log entry instead of a made-up number such as 0, which
// would read as a real result.
std::string HealthAt(const Models::MatchEndEvent& data, int index) {
    if (!data.PlayersHealth || index < 0 || index >= static_cast<int>(data.PlayersHealth->size())) {
        Log::Error("EndGameWinodw: MatchEndEvent holds no health for room index " + std::to_string(index));
        return "";
    }
    return std::to_string((*data.PlayersHealth)[static_cast<std::size_t>(index)]);
}

} // namespace

// A win for the player is counted as "Lose" for the bot and the other way round; a draw stays
// "Draw". "Error" is reached only by a value outside the three results.
const char* EndGameWinodw::MirroredResultName(Models::GameResult result) {
    switch (result) {
    case Models::GameResult::Win: return "Lose";
    case Models::GameResult::Lose: return "Win";
    case Models::GameResult::Draw: return "Draw";
    }
    return "Error";
}

// Runs from both Prepare and Open, so it only assigns pictures and must stay harmless when
// repeated with the same arguments.
void EndGameWinodw::SetResultSprites(Models::GameResult result, std::int32_t boosterID) {
    GameplayNetwork* network = GameplayNetwork::Instance();
    const int i = network ? network->PlayerIndex() : 0;
    const Models::RoomPlayerInfo* me = InfoAt(i);
    // With two seats, index 0 gives 1 and index 1 gives 0.
    const Models::RoomPlayerInfo* enemy = InfoAt((i + 1) % 2);
    if (auto* avatars = Services::AvatarManager::Instance()) {
        if (me && views.playerAvatar)
            avatars->SetAvatarImage(views.playerAvatar, me->Avatar);
        if (enemy && views.enemyAvatar)
            avatars->SetAvatarImage(views.enemyAvatar, enemy->Avatar);
    }
    // The avatar sprite depends on the result alone, so the left and right sides get the same one.
    auto setSprites = [this](const Engine::SpriteRef& window, const Engine::SpriteRef& ribbon,
                          const Engine::SpriteRef& avatar) {
        SetSprite(views.windowImg, window);
        SetSprite(views.ribbonImg, ribbon);
        SetSprite(views.avatarImgL, avatar);
        SetSprite(views.avatarImgR, avatar);
    };
    switch (result) {
    case Models::GameResult::Win: setSprites(views.winSprite, views.ribbonWinSprite, views.avatarWinSprite); break;
    case Models::GameResult::Lose:
        setSprites(views.loseSprite, views.ribbonLoseSprite, views.avatarLoseSprite);
        // Only a loss needs the booster's pictures, because Open shows the lost-booster row for
        // that result alone.
        if (auto* pictures = Services::ResourcesStaticData::Instance()) {
            SetFoundSprite(views.boosterImage, pictures->GetBoosterSprite(boosterID, true, true));
            SetFoundSprite(views.boosterFrameImage, pictures->GetBoosterFrameSprite(boosterID));
        }
        break;
    case Models::GameResult::Draw: setSprites(views.drawSprite, views.ribbonDrawSprite, views.avatarDrawSprite); break;
    }
}

void EndGameWinodw::Prepare(const Models::MatchEndEvent& data, std::int32_t boosterID) {
    SetResultSprites(data.Result, boosterID);
    Engine::ShowAhead::Request();
}

void EndGameWinodw::Open(const Models::MatchEndEvent& data, std::int32_t boosterID, std::int32_t enemyBoosterId) {
    GameplayNetwork* network = GameplayNetwork::Instance();
    const int i = network ? network->PlayerIndex() : 0;
    // The room and PlayersHealth share one index, so i and o pick the matching health and name for
    // each side.
    const int o = (i + 1) % 2;

    SetText(views.health1Txt, HealthAt(data, i));
    SetText(views.health2Txt, HealthAt(data, o));
    const Models::RoomPlayerInfo* me = InfoAt(i);
    const Models::RoomPlayerInfo* enemy = InfoAt(o);
    SetText(views.name1Txt, me ? me->Username.value_or("") : "");
    SetText(views.name2Txt, enemy ? enemy->Username.value_or("") : "");

    // A row with a zero change is hidden rather than showing "+0" or "-0".
    Show(views.coinChangeRow, data.CoinChange != 0);
    Show(views.trophyChangeRow, data.TrophyChange != 0);
    Show(views.boosterLoseRow, data.Result == Models::GameResult::Lose);

    // A stored match played back is no match played: it earns and counts nothing.
    AnalyticsManager* analytics = MatchTraffic::Replaying() ? nullptr : AnalyticsManager::Instance();
    // Sets the pictures afresh from this event, which also covers an Open without an earlier
    // Prepare.
    SetResultSprites(data.Result, boosterID);
    switch (data.Result) {
    case Models::GameResult::Win:
        SetText(views.resultTxt, Services::LocalizationManager::GetLocalizedValue("gameplay_result_win"));
        SetText(views.coinChangeText, std::to_string(data.CoinChange));
        // The sign comes from the result, not from the number: a TrophyChange of 8 reads "+8" here
        // and in a draw, but "-8" after a loss.
        SetText(views.trophyChangeText, "+" + std::to_string(data.TrophyChange));
        if (analytics)
            analytics->CoinSource(AnalyticsManager::GAItemTypes::Match, AnalyticsManager::Items::WinMatch, data.CoinChange);
        break;
    case Models::GameResult::Lose:
        SetText(views.resultTxt, Services::LocalizationManager::GetLocalizedValue("gameplay_result_lose"));
        SetText(views.trophyChangeText, "-" + std::to_string(data.TrophyChange));
        SetText(views.boosterLoseText, "-1");
        if (analytics)
            analytics->BoosterSink(AnalyticsManager::GAItemTypes::Match, AnalyticsManager::Items::LoseMatch, 1);
        break;
    case Models::GameResult::Draw:
        SetText(views.resultTxt, Services::LocalizationManager::GetLocalizedValue("gameplay_result_draw"));
        SetText(views.coinChangeText, std::to_string(data.CoinChange));
        SetText(views.trophyChangeText, "+" + std::to_string(data.TrophyChange));
        break;
    }

    if (auto* audio = Services::AudioManager::Instance())
        audio->PlayGameResult(data.Result);
    // An empty std::function converts to false, so the button appears only if a callback was set
    // before the window opened.
    views.replayButton->SetActive(static_cast<bool>(ReplayLastMatch));
    if (Engine::Node* node = GetNode())
        node->SetActive(true);
    opened = true;
    Log::Trace(std::string("result ") + Models::GameResultName(data.Result));

    // Null during a playback as well as without a manager, so a replayed match sends no events.
    if (analytics) {
        analytics->DesignEvent("Match:Player:" + std::to_string(boosterID) + ":" + Models::GameResultName(data.Result));
        // A bot gets its own event under its own booster: when the player wins, this one ends in
        // "Lose".
        if (GameplayNetwork::IsSecondPlayerBot())
            analytics->DesignEvent("Match:Bot:" + std::to_string(enemyBoosterId) + ":" + MirroredResultName(data.Result));
    }
}

// Calling an empty std::function throws, hence the test even though the button is hidden without a
// callback.
void EndGameWinodw::OnReplayBtn() {
    if (ReplayLastMatch)
        ReplayLastMatch();
}

} // namespace Quillmere::Match
