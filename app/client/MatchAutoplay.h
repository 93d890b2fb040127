#pragma once
// The bot of --autoplay in the match. It presses what a person would, through the same buttons: a die
// whenever the local dice are selectable (never the locked first die), the fire button once the nuke holds 3
// charges, the booster card once it is full, and the result window's close button once it has been read. With --matches N it
// ends the run once N matches have ended and the client is back on "MainMenu". It lives under the persistent
// root and acts only while "Game" is the active screen and no kept match is being watched on it.

#include "engine/scene/Component.h"

#include <string>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::App {

class MatchAutoplay : public Engine::Component {
public:
    // A person takes a moment before tapping; so does the bot, so that every animation gets its start.
    static constexpr float ReactionSeconds = 0.4f;
    // The result window is read for a moment before close is pressed, as a person would (and so that the
    // window shows in screenshots).
    static constexpr float ResultReadSeconds = 2.0f;

    // matches: the number of finished matches after which the run ends (0: never).
    explicit MatchAutoplay(int matches = 0) : matches(matches) {}

    int MatchesFinished() const { return finished; }

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void OnScreenLoaded(const std::string& name);
    // Presses the engine button on `node` (or on its nearest ancestor), logging what was pressed.
    static bool Press(Engine::Node* node, const char* what);
    void PlayDice();

    int matches = 0;
    int finished = 0;
    bool inMatch = false;
    bool closePressed = false;
    // How long the result window has been open.
    float resultShown = 0;
    float diceWait = 0;
    int screenSubscription = 0;
};

} // namespace Quillmere::App
