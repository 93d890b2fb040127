#pragma once
// The playback's pause and speed buttons: each press flips the playback's clock and shows the button that
// undoes it. Once the result is up the controls leave with their shield: the result window's own buttons
// can be pressed, and nothing of the playback's stands over the window.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Replay {

class MatchPlayback;

class ReplayControls : public Engine::Component {
public:
    struct Views {
        MatchPlayback* playback = nullptr;
        Engine::Node* shield = nullptr;
        Engine::Node* pauseButton = nullptr;
        Engine::Node* resumeButton = nullptr;
        Engine::Node* fastButton = nullptr;
        Engine::Node* normalButton = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "ReplayControls");
        views = value;
    }

    void OnPauseBtn();
    void OnSpeedBtn();

    void Start() override;
    void Update(float dt) override;

private:
    void Show();
    Views views;
};

} // namespace Quillmere::Replay
