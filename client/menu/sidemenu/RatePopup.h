#pragma once
// The rating popup: five stars and a rate button that sends the player to the store the game came from.
// The stars are only shown; the count goes nowhere.

#include "client/services/popups/Popup.h"
#include "engine/ui/Sprite.h"

namespace Quillmere::Menu {

class RatePopup : public Services::Popup {
public:
    static constexpr int StarCount = 5;

    struct Views {
        // Its first five children are the star pictures.
        Engine::Node* Stars = nullptr;
        Engine::Node* RateButton = nullptr;
        Engine::SpriteRef LitStar;
        Engine::SpriteRef UnlitStar;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "RatePopup");
        views = value;
    }

    // Shows the popup with the rate button hidden until a star is tapped.
    void Show();
    // Bound to star 1-5.
    void OnStarClicked(int id);
    void OnRateBtnClicked();
    void Rate();

    int CurrentRate() const { return currentRate; }

private:
    Views views;
    int currentRate = 0;
};

} // namespace Quillmere::Menu
