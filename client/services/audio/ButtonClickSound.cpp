/*
 * Plays a clip through the effects group whenever the button on the same node is clicked,
 * listening from Awake until OnDestroy.
 */
#include "client/services/audio/ButtonClickSound.h"

#include "client/services/audio/AudioChannels.h"
#include "engine/ui/Button.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {

ButtonClickSound::ButtonClickSound() { source.SetOutput(&AudioChannels::Effects()); }

// Copies the clip, output and volume but not the subscription, whose callback is bound to the
// original; the copy subscribes in its own Awake.
ButtonClickSound::ButtonClickSound(const ButtonClickSound& other) : Component(other), ClickClip(other.ClickClip) {
    source.SetOutput(other.source.Output());
    source.SetVolume(other.source.Volume());
}

void ButtonClickSound::Awake() {
    auto* clicked = GetComponent<Engine::Button>();
    if (!clicked) {
        Log::Warning("ButtonClickSound on \"" + GetNode()->Name() + "\" has no button to listen to");
        return;
    }
    button = Engine::Handle<Engine::Button>(clicked, clicked->GetHandle().Life());
    subscription = clicked->OnClick().Subscribe([this] { OnClick(); });
}

void ButtonClickSound::OnDestroy() {
    // The button may be destroyed first; the handle then yields null and there is nothing to
    // unsubscribe from.
    if (Engine::Button* clicked = button.Get())
        clicked->OnClick().Unsubscribe(subscription);
    button.Reset();
}

void ButtonClickSound::OnClick() { source.PlayOneShot(ClickClip); }

} // namespace Quillmere::Services
