#pragma once
// The popup that gives a booster for a watched advert (or sells one and plays): the remaining adverts of the
// day, and, while no advert may be watched, a countdown to the moment one may. The earliest next advert is
// kept in the "next_available_booster_ad_after_interval" preference as "yyyy,MM,dd,HH,mm,ss" (local time).

#include "client/menu/common/BoosterPicture.h"
#include "client/services/popups/Popup.h"
#include "engine/time/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Engine {
class Button;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Account {
class Timer;
}

namespace Quillmere::Menu {

class Booster;
class BoostersMenuManager;

class GetBoosterFromAdPopup : public Services::Popup {
public:
    struct Views {
        BoosterPicture Picture;
        Engine::TextLabel* PriceLabel = nullptr;
        Engine::Node* AdAvailableView = nullptr;
        Engine::Node* NoAdView = nullptr;
        Services::Localize* RemainedAdLabel = nullptr;
        Account::Timer* AdTimer = nullptr;
        Engine::Button* AdButton = nullptr;
    };

    static constexpr const char* NextAdKey = "next_available_booster_ad_after_interval";
    static constexpr const char* NoStoredTime = "1000,01,01,00,00,00";
    static constexpr const char* RemainedAdKey = "booster_remained_ad";
    static constexpr const char* AdTimerKey = "booster_ad_timer";

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "GetBoosterFromAdPopup");
        views = value;
    }
    const Views& GetViews() const { return views; }
    void SetManager(BoostersMenuManager* value) { manager = value; }

    void Initialize(Booster* card);
    // Redraws and shows the popup for the card it was last opened for; nothing before the first opening.
    void Initialize();
    void OnBuyButtonClick();
    void OnAdButtonClick();
    Engine::DateTime GetNextAvailableAdDateTime() const;

    // "yyyy,MM,dd,HH,mm,ss" of a local date-time, and back; none for a text that is not one.
    static std::string FormatAdDateTime(const Engine::DateTime& dateTime);
    static std::optional<Engine::DateTime> ParseAdDateTime(std::string_view text);

    Booster* Card() const { return booster; }
    bool IsAdAvailable() const { return isAdAvailable; }

private:
    void OnAdRewarded();

    Views views;
    BoostersMenuManager* manager = nullptr;
    Booster* booster = nullptr;
    bool isAdAvailable = false;
};

} // namespace Quillmere::Menu
