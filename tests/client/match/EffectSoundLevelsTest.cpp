// The match screen's own sound sources: the local pawn's steps, the towers and the HUDs play at a tenth of
// full volume, and they and the dice go through the sound-effects group (so that the effects setting mutes
// them).

#include "client/match/board/Pawn.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/towers/Tower.h"
#include "client/services/audio/AudioManager.h"
#include "engine/audio/AudioMixerGroup.h"
#include "tests/client/match/support/MatchFixture.h"

#include <optional>

namespace Quillmere::Match::Testing {
namespace {

class EffectSoundLevelsTest : public MatchFixture {
protected:
    // The first voice of one of `clips` started since the test began.
    static std::optional<Engine::AudioPlayRecord> FirstOf(std::initializer_list<const char*> clips) {
        for (const auto& record : Engine::AudioSystem::Shared().Headless()->Played())
            for (const char* clip : clips)
                if (record.Clip == clip)
                    return record;
        return std::nullopt;
    }
};

TEST_F(EffectSoundLevelsTest, MatchSoundsPlayOnTheEffectsGroupAndTheBoardsOwnAtATenthOfFullVolume) {
    StartMatch(); // the first rolls sound
    Engine::AudioMixerGroup* effects = Services::AudioManager::Instance()->sfxMixer;
    ASSERT_NE(effects, nullptr);
    ASSERT_GT(effects->Gain(), 0); // not muted, so the volumes show
    controller->PawnOf(Side::Down)->MovePawn(1);
    controller->TowerOf(Side::Up)->Shoot(Ammo::Cannon);
    controller->Ui(Side::Down)->SetHealth(100, 5, 0, true, false);
    Step(0.6);

    struct Case {
        const char* Name;
        std::initializer_list<const char*> Clips;
        std::optional<float> Volume; // none: the dice keep their source's own volume
    };
    const Case cases[] = {{"pawn", {"pawn_move"}, 0.1f}, {"tower", {"cannon_hit"}, 0.1f}, {"hud", {"heal"}, 0.1f},
        {"dice", {"dice_roll_1", "dice_roll_2"}, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<Engine::AudioPlayRecord> record = FirstOf(c.Clips);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->Group, effects->Name());
        if (c.Volume) {
            EXPECT_NEAR(record->Gain, *c.Volume * effects->Gain(), 1e-5);
        }
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
