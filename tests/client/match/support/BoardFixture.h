/*
 * Gives board tests a common base: SetUp assembles one node tree, collects pointers to its pieces
 * in a GameplayController::Views and hands that to the controller, and the helpers then advance
 * time and inspect the result. Everything hangs under a "Game" node that stays inactive until the
 * views are in place. Tests usually act through a piece found by side, call Step, then compare
 * sounds, positions or node counts.
 */
#pragma once
// The board pieces on the virtual clock, without a server: both halves of the board, dice, towers and nukes,
// HUDs, booster templates and the camera with its shake, built by the pieces' own layouts and wired to a
// controller that has no network adapter. Frames are 10 ms; sounds are recorded by clip name.

#include "client/match/board/BoardLayout.h"
#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/board/Token.h"
#include "client/match/boosters/BoosterLayout.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/dice/Dice.h"
#include "client/match/dice/DiceLayout.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/GameplayUiLayout.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/StressReceiver.h"
#include "client/match/towers/Tower.h"
#include "client/match/towers/TowerLayout.h"
#include "client/services/audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/ui/TextLabel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/DrawLayer.h"
#include "engine/support/Random.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Match::Testing {

// gtest creates a new object and calls SetUp for each test, so no piece carries over. A derived
// fixture that overrides SetUp has to call this one before using the helpers, because controller
// and camera are null until then.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.01f;

    void SetUp() override {
        // A fixed seed makes the random draws repeat from run to run, whichever tests ran before.
        Engine::Random::InitState(11);
        // The audio system is shared by the whole process; without this, Played would also count
        // sounds from earlier tests.
        Engine::AudioSystem::Shared().Headless()->Clear();
        world.SetFrameDelta(Frame);
        world->SetScreenSize({1080, 1920});
        Engine::Node* game = world.Root().CreateChild("Game");
        // Kept inactive during assembly and activated only after SetViews, so the controller is
        // never active without its views.
        game->SetActive(false);
        auto* audio = game->CreateChild("AudioManager")->AddComponent<Services::AudioManager>();
        // The names given to these clips are the ones tests pass to Played, such as "dice_roll_1".
        audio->pawnMove = Clip("pawn_move");
        audio->chooseDice = Clip("choose_dice");
        audio->diceRoll1 = Clip("dice_roll_1");
        audio->diceRoll2 = Clip("dice_roll_2");
        audio->cannonHit = Clip("cannon_hit");
        audio->nukeHit = Clip("nuke_hit");
        audio->towerDestruction = Clip("tower_destruction");
        audio->reset = Clip("reset");
        audio->boosterSounds = {Clip("booster_glove"), Clip("booster_fire"), Clip("booster_bomb")};

        Engine::Node* board = game->CreateChild("Board");
        board->Rect() = Engine::RectTransform::Stretch();
        board->AddComponent<Engine::DrawLayer>(0);
        // {540, 960} is half of the 1080 x 1920 screen size set above, so the two have to change
        // together.
        Engine::Node* view = BoardKit::Box(board, "View", {540, 960, 0}, {0, 0});
        camera = BoardKit::Box(view, "MainCamera", {}, {0, 0});
        GameplayController::Views views;
        views.mainCamera = camera->AddComponent<MatchCamera>();
        shake = camera->AddComponent<StressReceiver>();

        const BoardLayout::Half down = BoardLayout::Build(*camera, Side::Down);
        const BoardLayout::Half up = BoardLayout::Build(*camera, Side::Up);
        views.tilesD = down.tiles;
        views.tilesU = up.tiles;
        views.pawnDown = down.pawn;
        views.pawnUp = up.pawn;
        views.tokenTemplate = BoardLayout::BuildTokenTemplate(*camera);
        // Sprites are appended in numeric order, so a token's value is its index in both lists:
        // value 2 finds "token_2" and "shadow_2". The loop ends with Grenade, so a token type with
        // a higher value would have no sprite here until the bound is raised.
        for (int token = 0; token <= static_cast<int>(Models::TileToken::Grenade); ++token) {
            views.tiletokensSprites.push_back(Engine::MakeSprite("token_" + std::to_string(token)));
            views.tiletokensShadowSprites.push_back(Engine::MakeSprite("shadow_" + std::to_string(token)));
        }
        views.diceDown = DiceLayout::Build(*camera, Side::Down).dice;
        views.diceUp = DiceLayout::Build(*camera, Side::Up).dice;
        const TowerLayout::Result towerDown = TowerLayout::Build(*camera, Side::Down);
        const TowerLayout::Result towerUp = TowerLayout::Build(*camera, Side::Up);
        views.towerDown = towerDown.tower;
        views.towerUp = towerUp.tower;
        views.nukeDown = towerDown.nuke;
        views.nukeUp = towerUp.nuke;
        GameplayUiLayout::Templates pops{TowerLayout::BuildPopTemplate(*camera, false), TowerLayout::BuildPopTemplate(*camera, true)};
        // The two HUDs sit at mirrored heights, -8.6 and 8.6, and receive the same pair of pop
        // templates.
        views.uiDown = GameplayUiLayout::Build(*camera, Side::Down, {0, -8.6f, 0}, pops);
        views.uiUp = GameplayUiLayout::Build(*camera, Side::Up, {0, 8.6f, 0}, pops);
        views.boosterChargeEffectTemplate = TowerLayout::BuildChargeEffectTemplate(*camera);
        views.boosterTemplates = BoosterLayout::BuildTemplates(*camera);
        // The match screen's top bar and tutorial hands are not part of the board; plain stand-ins complete the views.
        views.timerText = camera->CreateChild("Timer")->AddComponent<Engine::TextLabel>();
        views.handForDice = camera->CreateChild("HandForDice");
        views.handForNuke = camera->CreateChild("HandForNuke");
        views.handForDice->SetActive(false);
        views.handForNuke->SetActive(false);

        controller = game->CreateChild("Gameplay")->AddComponent<GameplayController>();
        // The order matters: views first, then activation, then one frame, so that a test body
        // begins with a board that has already run a frame.
        controller->SetViews(views);
        game->SetActive(true);
        world.StepFrame();
    }

    static Engine::AudioClip Clip(const char* name) { return Engine::AudioClip{std::string("") + name, 0.2f}; }

    // Sounds started since the test began, by clip name.
    static int Played(const std::string& clip) {
        // Each start counts, so a clip played twice gives 2. An unknown name gives 0 rather than
        // an error, so a misspelt one would satisfy a check for silence.
        int count = 0;
        for (const auto& record : Engine::AudioSystem::Shared().Headless()->Played())
            if (record.Clip == "" + clip)
                ++count;
        return count;
    }

    void Step(double seconds) { world.StepSeconds(seconds); }

    // The index is the child's place under that side's tiles node and has to be within its child
    // count; a negative one becomes a huge value in the cast.
    Tile* TileOf(Side side, int index) const { return controller->GetTiles(side)->Child(static_cast<std::size_t>(index))->GetComponent<Tile>(); }
    Pawn* PawnOf(Side side) const { return controller->PawnOf(side); }
    Dice* DiceOf(Side side) const { return controller->DiceOf(side); }
    Tower* TowerOf(Side side) const { return controller->TowerOf(side); }
    // How many tiles of a track have started `state` since the marks were last cleared.
    static bool Started(Engine::Animator* anim, const std::string& state) { return anim && anim->WasStarted(state); }
    // Live copies named `name` directly under the camera.
    int LiveUnderCamera(const std::string& name) const {
        // Inactive nodes and nodes already marked for destruction may still be in the child list,
        // so both are skipped: of three copies with one inactive and one awaiting destruction, the
        // result is 1. ActiveSelf reads the node's own flag, not its parents'.
        int count = 0;
        for (const auto& child : camera->Children())
            if (child->Name() == name && child->ActiveSelf() && !child->IsDestroyPending())
                ++count;
        return count;
    }
    Engine::Vec3 TileSpot(Side side, int index) const {
        // TilePosition fills x and y by reference, so expected spots follow the layout's own
        // geometry instead of repeating its numbers.
        float x = 0, y = 0;
        BoardLayout::TilePosition(side, index, x, y);
        return {x, y, -4}; // pawns stand in front of the board
    }

    // Members are constructed in this order and destroyed in reverse, so the log capture exists
    // before the world and outlasts its teardown.
    TestSupport::LogCapture log;
    Engine::Testing::HeadlessWorld world{Frame};
    // These point into the tree held by world, which owns the nodes and components; tests must not
    // delete them.
    Engine::Node* camera = nullptr;
    StressReceiver* shake = nullptr;
    GameplayController* controller = nullptr;
};

} // namespace Quillmere::Match::Testing
