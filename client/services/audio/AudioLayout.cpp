/*
 * Defines the game's sound clips by name and length and wires them into a screen. Build creates a
 * child node, adds the AudioManager there, fills its clip fields and hands its music source the
 * screen's clip; FillClips alone serves a manager made elsewhere. AddClickSound gives a single
 * button its own click component. Both routes take the tap sound from TapButton, so its name and
 * length are stated once.
 */
#include "client/services/audio/AudioLayout.h"

#include "client/services/audio/AudioChannels.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/audio/ButtonClickSound.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {
namespace {

using Engine::AudioClip;

} // namespace

AudioClip AudioLayout::MenuMusic() { return AudioClip{"menu_music", 32.0f}; }

AudioClip AudioLayout::TapButton() { return AudioClip{"tap_button", 0.08f}; }

ButtonClickSound* AudioLayout::AddClickSound(Engine::Node& button) {
    auto* click = button.AddComponent<ButtonClickSound>();
    // Assigned after AddComponent has returned, so nothing that runs inside that call can count on
    // the clip.
    click->ClickClip = TapButton();
    return click;
}

// The lengths are the files' own (scripts/make-sounds renders them to these lengths): a clip ends by its
// length in headless runs, so the two must agree.
void AudioLayout::FillClips(AudioManager& manager) {
    manager.menuMusic = MenuMusic();
    manager.tapBtn = TapButton();
    manager.coinCollect = AudioClip{"coin_collect", 0.3f};
    manager.trophyCollect = AudioClip{"trophy_collect", 0.6f};
    manager.wheel = AudioClip{"wheel", 1.0f};

    manager.matchmakingStart = AudioClip{"matchmaking_start", 1.0f};
    manager.matchmakingLoop = AudioClip{"matchmaking_loop", 8.0f};
    manager.matchmakingEnd = AudioClip{"matchmaking_end", 1.0f};
    manager.mainMusic = AudioClip{"main_music", 30.0f};
    // Both stings last 2.0 s, matching the 2000 ms wait of StingMilliseconds; a longer clip would
    // be cut off when PlayStingThenEnding stops the source.
    manager._30SecondsRemainingMusic = AudioClip{"30_seconds_remaining", 2.0f};
    manager._10SecondsRemainingMusic = AudioClip{"10_seconds_remaining", 2.0f};
    manager.endingMusic = AudioClip{"ending_music", 18.0f};
    manager.reset = AudioClip{"reset", 0.5f};
    manager.pawnMove = AudioClip{"pawn_move", 0.2f};
    manager.cannonHit = AudioClip{"cannon_hit", 0.6f};
    manager.heal = AudioClip{"heal", 0.5f};
    manager.nukeFill1 = AudioClip{"nuke_fill_1", 0.4f};
    manager.nukeFill2 = AudioClip{"nuke_fill_2", 0.6f};
    manager.nukeShot = AudioClip{"nuke_shot", 1.0f};
    manager.nukeHit = AudioClip{"nuke_hit", 1.0f};
    manager.chooseDice = AudioClip{"choose_dice", 0.2f};
    manager.diceRoll1 = AudioClip{"dice_roll_1", 0.8f};
    manager.diceRoll2 = AudioClip{"dice_roll_2", 0.8f};
    manager.towerDestruction = AudioClip{"tower_destruction", 1.5f};
    manager.boosterCharge = AudioClip{"booster_charge", 0.4f};
    manager.boosterClick = AudioClip{"booster_click", 0.3f};
    manager.boosterStart = AudioClip{"booster_start", 0.8f};
    // By booster object kind - 1: the glove, the fire hat and the bomb.
    manager.boosterSounds = {AudioClip{"booster_glove", 1.0f}, AudioClip{"booster_fire", 1.5f},
        AudioClip{"booster_bomb", 1.5f}};
    manager.win = AudioClip{"win", 3.0f};
    manager.lose = AudioClip{"lose", 3.0f};
}

AudioManager* AudioLayout::Build(Engine::Node& parent, const AudioClip& screenMusic) {
    AudioChannels::ApplyStoredSettings();
    auto* manager = parent.CreateChild(NodeName)->AddComponent<AudioManager>();
    // Has to precede the manager's Start, because ScreenStart takes menuMusic, mainMusic and
    // matchmakingEnd from these fields.
    FillClips(*manager);
    // ScreenStart overwrites this clip on the main menu and in the match; elsewhere it loops what
    // is set here.
    manager->music.SetClip(screenMusic);
    return manager;
}

} // namespace Quillmere::Services
