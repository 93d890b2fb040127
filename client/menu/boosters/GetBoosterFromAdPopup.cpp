/*
 * Decides when the next booster advert may be watched and turns a watched one into a booster.
 * Initialize works out the next allowed time and shows either the advert button or a countdown
 * that redraws the popup. A reward callback sends the request, and only an OK reply stores the
 * next time, lowers the day's count, adds the booster and goes on to matchmaking. The stored time
 * lives in the preferences, while the count and reset time come from the manager's static record.
 */
#include "client/menu/boosters/GetBoosterFromAdPopup.h"

#include "client/transport/request/RequestSender.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/account/time/Timer.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/common/MenuPictures.h"
#include "client/menu/common/WhileAlive.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/localization/Localize.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace Quillmere::Menu {

std::string GetBoosterFromAdPopup::FormatAdDateTime(const Engine::DateTime& t) {
    // A four-digit year gives 19 characters and the terminator, so 32 bytes leave room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%04d,%02d,%02d,%02d,%02d,%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    return text;
}

// Reads exactly six comma-separated integers: "2030,05,01,09,30,00" gives 2030, 5, 1, 9, 30 and 0.
// Too few fields, an empty field or stray characters give none.
std::optional<Engine::DateTime> GetBoosterFromAdPopup::ParseAdDateTime(std::string_view text) {
    std::array<int, 6> fields{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The last field runs to the end of the text, so a seventh value leaves a comma inside it
        // and fails the full-length check below.
        const std::size_t end = i + 1 < fields.size() ? text.find(',', at) : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view part = text.substr(at, end - at);
        const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), fields[i]);
        if (part.empty() || error != std::errc{} || ptr != part.data() + part.size())
            return std::nullopt;
        at = end + 1;
    }
    Engine::DateTime parsed{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0};
    // The loop checks only that the fields are integers, and from_chars accepts a minus sign, so
    // the ranges are left to this check.
    if (!parsed.IsValid())
        return std::nullopt;
    return parsed;
}

// Returns the later of the stored time and a floor: the daily reset when no adverts remain,
// otherwise the present. At 10:00 with adverts left, a stored 10:20 gives 10:20, while a stored
// 09:40 gives 10:00.
Engine::DateTime GetBoosterFromAdPopup::GetNextAvailableAdDateTime() const {
    const std::string storedText = Engine::Preferences::Shared().GetString(NextAdKey, NoStoredTime);
    // NOTE: a damaged stored value reads as no stored time, so that adverts are never blocked for good.
    const Engine::DateTime stored = ParseAdDateTime(storedText).value_or(*ParseAdDateTime(NoStoredTime));
    const Models::PlayerBoostersData& data = BoostersMenuManager::PlayerBoostersData;
    // Tests for zero or less because the local count is simply decremented after each reward.
    if (data.RemainedAdCountForToday <= 0) {
        const Engine::DateTime reset =
            Account::ServerTimeManager::SyncTimeWithServer(data.AdCountResetDateTimeString.value_or(""));
        return reset <= stored ? stored : reset;
    }
    const Engine::DateTime now = Engine::Clock::LocalNow();
    return now <= stored ? stored : now;
}

void GetBoosterFromAdPopup::Initialize(Booster* card) {
    booster = card;
    Initialize();
}

void GetBoosterFromAdPopup::Initialize() {
    const Models::MenuBooster* entry = booster ? booster->MenuBooster() : nullptr;
    if (!entry)
        return;
    views.Picture.Show(MenuPictures::BoosterSprite(entry->Id, true, true), MenuPictures::FrameSprite(entry->Rarity));
    views.PriceLabel->SetText(std::to_string(entry->BuyProperties ? entry->BuyProperties->OneBoosterRequiredCoin : 0));
    views.RemainedAdLabel->SetKey(RemainedAdKey,
                                  {std::to_string(BoostersMenuManager::PlayerBoostersData.RemainedAdCountForToday)});

    const Engine::DateTime next = GetNextAvailableAdDateTime();
    // When nothing blocks the advert, next is a clock reading taken just before this one, so the
    // comparison must accept equality.
    const bool available = next <= Engine::Clock::LocalNow();
    if (!available)
        if (auto* notifications = Services::LocalNotificationManager::Instance())
            notifications->SetBoosterReadyNotif(next);

    // Kept for OnAdButtonClick, which checks it again and does not rely on the button being
    // disabled.
    isAdAvailable = available;
    views.AdButton->SetInteractable(available);
    views.AdAvailableView->SetActive(available);
    views.NoAdView->SetActive(!available);

    // A countdown from an earlier drawing is stopped first, since the popup may now show another
    // card or have an advert ready.
    views.AdTimer->StopTimer();
    if (!available)
        views.AdTimer->Initialize(next, WhileAlive(*this, [this] { Initialize(); }), AdTimerKey);
    if (Engine::Node* root = Root())
        root->SetActive(true);
}

void GetBoosterFromAdPopup::OnBuyButtonClick() {
    if (booster)
        booster->CheckBuyOneBooster();
}

void GetBoosterFromAdPopup::OnAdButtonClick() {
    if (!isAdAvailable)
        return;
    Services::RewardedAdManager* adverts = Services::RewardedAdManager::Instance();
    if (!adverts) {
        // Mediation starts at authentication; without it no network can show anything.
        if (auto* dialog = Services::DialogPopupManager::Instance())
            dialog->ShowMessageWithCloseButton(Services::RewardedAdManager::NoAdMessageKey,
                                               Services::DialogPopupManager::Action{});
        return;
    }
    adverts->ShowRewardedAd(Services::AdPlacement::Booster, WhileAlive(*this, [this] { OnAdRewarded(); }));
}

// Nothing is granted locally here; the booster is added only after the server's OK, and any other
// result leaves the count and the stored time as they were.
void GetBoosterFromAdPopup::OnAdRewarded() {
    const Models::MenuBooster* entry = booster ? booster->MenuBooster() : nullptr;
    if (!entry)
        return;
    Models::GetBoosterFromAdRequest request;
    request.BoosterID = entry->Id;
    Networking::RequestSender::Send(request,
        WhileAlive(*this, [this](const std::shared_ptr<Models::GetBoosterFromAdResponse>& res) {
            if (res->Result != Models::GetBoosterFromAdResponseResult::OK) {
                Services::DialogPopupManager::ShowServerError();
                return;
            }
            const std::chrono::minutes interval{BoostersMenuManager::PlayerBoostersData.AdIntervalMinutes};
            // The interval runs from the moment the reply is handled: an OK at 10:00 with an
            // interval of 30 minutes stores 10:30.
            Engine::Preferences::Shared().SetString(NextAdKey, FormatAdDateTime(Engine::Clock::LocalNow() + interval));
            if (manager)
                manager->UpdateRemainedAdCount();
            if (booster) {
                // The gained booster is credited before matchmaking starts, and the popup closes
                // last.
                booster->AfterGetBoosterSuccessfully(1);
                booster->GoToMatchMaking();
            }
            Popup::OnBackButtonClick();
        }));
}

} // namespace Quillmere::Menu
