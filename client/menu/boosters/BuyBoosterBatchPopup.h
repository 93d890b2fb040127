#pragma once
// The popup that sells a batch of one booster for coins; a batch does not start matchmaking.

#include "client/menu/common/BoosterPicture.h"
#include "client/services/popups/Popup.h"

namespace Quillmere::Engine {
class TextLabel;
}

namespace Quillmere::Menu {

class Booster;
class BoostersMenuManager;

class BuyBoosterBatchPopup : public Services::Popup {
public:
    struct Views {
        BoosterPicture Picture;
        Engine::TextLabel* AmountLabel = nullptr;
        Engine::TextLabel* PriceLabel = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "BuyBoosterBatchPopup");
        views = value;
    }
    void SetManager(BoostersMenuManager* value) { manager = value; }

    void Initialize(Booster* card);
    void OnBuyButtonClick();
    Booster* Card() const { return booster; }

private:
    Views views;
    BoostersMenuManager* manager = nullptr;
    Booster* booster = nullptr;
};

} // namespace Quillmere::Menu
