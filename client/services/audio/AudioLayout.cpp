#include "client/services/audio/AudioLayout.h"

#include "client/services/audio/AudioChannels.h"
#include "client/services/audio/AudioManager.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {
namespace {

using Engine::AudioClip;

// NOTE: a clip's length is its file's; the match's clips have no files yet and play silently (length 0)
// until they are added under the same names.
void FillClips(AudioManager& manager) {
    manager.menuMusic = AudioLayout::MenuMusic();
    manager.tapBtn = AudioClip{"tap_button", 0.06f};
    manager.coinCollect = AudioClip{"coin_collect", 0.3f};
    manager.trophyCollect = AudioClip{"trophy_collect", 0.6f};
    manager.wheel = AudioClip{"wheel", 1.0f};

    manager.matchmakingStart = AudioClip{"matchmaking_start"};
    manager.matchmakingLoop = AudioClip{"matchmaking_loop"};
    manager.matchmakingEnd = AudioClip{"matchmaking_end"};
    manager.mainMusic = AudioClip{"match_music"};
    manager._30SecondsRemainingMusic = AudioClip{"30_seconds_remaining"};
    manager._10SecondsRemainingMusic = AudioClip{"10_seconds_remaining"};
    manager.endingMusic = AudioClip{"ending_music"};
    manager.reset = AudioClip{"reset"};
    manager.pawnMove = AudioClip{"pawn_move"};
    manager.cannonHit = AudioClip{"cannon_hit"};
    manager.heal = AudioClip{"heal"};
    manager.nukeFill1 = AudioClip{"nuke_fill_1"};
    manager.nukeFill2 = AudioClip{"nuke_fill_2"};
    manager.nukeShot = AudioClip{"nuke_shot"};
    manager.nukeHit = AudioClip{"nuke_hit"};
    manager.chooseDice = AudioClip{"choose_dice"};
    manager.diceRoll1 = AudioClip{"dice_roll_1"};
    manager.diceRoll2 = AudioClip{"dice_roll_2"};
    manager.towerDestruction = AudioClip{"tower_destruction"};
    manager.boosterCharge = AudioClip{"booster_charge"};
    manager.boosterClick = AudioClip{"booster_click"};
    manager.boosterStart = AudioClip{"booster_start"};
    manager.win = AudioClip{"win"};
    manager.lose = AudioClip{"lose"};
}

} // namespace

AudioClip AudioLayout::MenuMusic() { return AudioClip{"menu_music", 8.0f}; }

AudioManager* AudioLayout::Build(Engine::Node& parent, const AudioClip& screenMusic) {
    AudioChannels::ApplyStoredSettings();
    auto* manager = parent.CreateChild(NodeName)->AddComponent<AudioManager>();
    FillClips(*manager);
    manager->music.SetClip(screenMusic);
    return manager;
}

} // namespace Quillmere::Services
