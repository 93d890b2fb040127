#pragma once
// The lobby page: the road summary (trophies towards the next milestone, its prize, a badge while something
// can be claimed), the play entry that opens the booster collection, the road button and the help button.
// When the lobby starts it applies the saved settings.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

namespace Quillmere::Engine {
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class BoostersMenuManager;
class ISettings;
class ITutorial;
class ProgressionPopup;

class LobbyManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<LobbyManager, Engine::SingletonPolicy::KeepLatest>;

    struct Views {
        Engine::Image* ProgressFill = nullptr;
        Engine::Node* CoinPrize = nullptr;
        Engine::Node* BoosterPrizeView = nullptr;
        Engine::Image* BoosterPrizePicture = nullptr;
        Engine::TextLabel* ProgressLabel = nullptr;
        Engine::TextLabel* PrizeLabel = nullptr;
        Engine::TextLabel* SecondPrizeLabel = nullptr;
        Engine::Node* ClaimBadge = nullptr;
        Engine::Nullable<ISettings> Settings; // null: the screen's settings popup
        Engine::Nullable<ITutorial> Tutorial; // null: the screen's tutorial
        Engine::Nullable<BoostersMenuManager> Boosters; // null: the live booster screen
        Engine::Nullable<ProgressionPopup> Road; // null: the live road
    };

    static constexpr float FillSeconds = 1.0f;

    static LobbyManager* Instance() { return Slot::Instance(); }

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "LobbyManager");
        views = value;
    }

    // Draws the road summary from ProgressionPopup::ProgressionRewards.
    void Initialize();
    void OnTutorialBtn();
    void OnPlayBtn();
    void OnRoadBtn();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Views views;
};

} // namespace Quillmere::Menu
