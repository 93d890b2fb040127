#pragma once
// Plays a click clip once whenever the button on the same node is clicked. The sound goes through the
// component's own source, routed to the effects group so that muting effects silences it too.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Quillmere::Engine {
class Button;
}

namespace Quillmere::Services {

class ButtonClickSound : public Engine::Component {
public:
    ButtonClickSound();
    // A copy gets its own source with the same settings; it listens to the button of its own node.
    ButtonClickSound(const ButtonClickSound& other);

    Engine::AudioSource& Source() { return source; }

    void Awake() override;
    void OnDestroy() override;

    Engine::AudioClip ClickClip;

private:
    void OnClick();

    Engine::AudioSource source{"ButtonClickSound"};
    Engine::Handle<Engine::Button> button;
    int subscription = 0;
};

} // namespace Quillmere::Services
