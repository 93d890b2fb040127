#pragma once
// Builds the booster collection: the screen (a popup with its coin counter and the scrolling grid of cards
// grown from an inactive card template) and its three small popups.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class BoostersMenuManager;

class BoostersLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* ScreenName = "Boosters";
    static constexpr const char* ScreenRootName = "Boosters/Screen";
    static constexpr const char* CoinCounterName = "Boosters/Screen/Window/Coins";
    static constexpr const char* CoinButtonName = "Boosters/Screen/Window/Coins/Plus";
    static constexpr const char* ListName = "Boosters/Screen/Window/List";
    static constexpr const char* ListContentName = "Boosters/Screen/Window/List/Content";
    static constexpr const char* CardTemplateName = "Boosters/CardTemplate";
    static constexpr const char* BatchPopupName = "BuyBoosterBatch/Popup";
    static constexpr const char* AdPopupName = "GetBoosterFromAd/Popup";
    static constexpr const char* InfoPopupName = "BoosterInfo/Popup";
    // Inside a card.
    static constexpr const char* CardPlayButton = "PlayButton";
    static constexpr const char* CardBatchButton = "BatchButton";
    static constexpr const char* CardInfoButton = "InfoButton";
    static constexpr const char* CardStockBadge = "Stock";
    static constexpr const char* CardPriceTag = "Price";
    static constexpr const char* CardUnlockTag = "Unlock";
    static constexpr const char* CardDiceBadge = "Dice";
    static constexpr const char* CardFreeTimer = "FreeTimer";
    // Inside the sub-popups' windows.
    static constexpr const char* BuyButtonName = "Window/BuyButton";
    static constexpr const char* AdButtonName = "Window/AdAvailable/AdButton";

    static constexpr int Columns = 3;

    // Builds under `parent` (the screen's interface layer); returns the screen's manager, hidden.
    static BoostersMenuManager* Build(Engine::Node* parent);
};

} // namespace Quillmere::Menu
