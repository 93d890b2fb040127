#pragma once
// Builds a screen's AudioManager with the game's clips (files under assets/sounds, known by name). The
// stored mute choices are applied to the mixer first, so that a screen never starts its music at the wrong
// level; the mixer keeps them across screens.

#include "engine/audio/AudioClip.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {

class AudioManager;
class ButtonClickSound;

class AudioLayout {
public:
    static constexpr const char* NodeName = "AudioManager";

    // The main menu's loop, which the loading screen plays as well.
    static Engine::AudioClip MenuMusic();
    // The click of the menus' buttons.
    static Engine::AudioClip TapButton();

    // Makes the button on `button` click when pressed. The board's own buttons (dice, nuke, booster card)
    // play their own sounds instead and take none.
    static ButtonClickSound* AddClickSound(Engine::Node& button);

    // Every clip role of the game, on a manager that a screen builds itself (the match).
    static void FillClips(AudioManager& manager);

    // Builds under `parent` (a screen root). `screenMusic` is the music of a screen whose music the manager
    // does not choose itself (neither the main menu nor the match).
    static AudioManager* Build(Engine::Node& parent, const Engine::AudioClip& screenMusic = {});
};

} // namespace Quillmere::Services
