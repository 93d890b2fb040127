#pragma once
// The bot of --autoplay on the main menu. Once the startup requests have finished it presses what a person
// would: the lobby's play entry, then a booster card and its play button (the first active, unlocked booster
// with stock; else the first active unlocked one it can afford, bought through the buy-one path), and the
// first-run tutorial's next button until the tutorial closes. It lives under the persistent root, acts
// only while "MainMenu" is the active screen, and starts afresh every time the menu is loaded.

#include "engine/scene/Component.h"

#include <string>

namespace Quillmere::Menu {
class Booster;
}

namespace Quillmere::App {

class MenuAutoplay : public Engine::Component {
public:
    // A person takes a moment before tapping; so does the bot, so that every popup has opened.
    static constexpr float ReactionSeconds = 0.5f;
    // Checks (one per reaction time) that the collection may stay open after a play before the bot retries.
    static constexpr int RetryChecks = 6;

    // Which card the bot plays, and how: with its stock, or by buying one. Null when none fits.
    struct Choice {
        Menu::Booster* Card = nullptr;
        bool Buys = false;
    };
    static Choice ChooseBooster(int coins);

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    enum class Step { WaitForStartup, OpenBoosters, PickBooster, Searching };

    void OnScreenLoaded(const std::string& name);
    static bool Press(Engine::Node* node, const char* what);
    bool PressTutorialNext();

    Step step = Step::WaitForStartup;
    float wait = 0;
    int checksWithCollectionOpen = 0;
    int screenSubscription = 0;
};

} // namespace Quillmere::App
