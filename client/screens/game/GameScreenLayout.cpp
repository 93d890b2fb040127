#include "client/screens/game/GameScreenLayout.h"

#include "client/common/ScreenId.h"
#include "client/match/board/BoardLayout.h"
#include "client/match/board/ClipKit.h"
#include "client/match/board/TreeAnimator.h"
#include "client/match/board/WorldCenter.h"
#include "client/match/boosters/BoosterLayout.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/dice/DiceLayout.h"
#include "client/match/hud/GameplayUiLayout.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/hud/TopCanvasLayout.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/match/towers/StressReceiver.h"
#include "client/match/towers/TowerLayout.h"
#include "client/services/audio/AudioLayout.h"
#include "client/menu/matchmaking/MatchmakingLayout.h"
#include "client/replay/match/MatchPlayback.h"
#include "client/replay/match/MatchReplays.h"
#include "client/replay/match/ReplayControlsLayout.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Screens {
namespace {

using namespace Match;

// Builds a hint hand that points at `at`, with a looping tap as its default state. It is returned
// hidden, so whoever holds the pointer has to activate it.
Engine::Node* Hand(Engine::Node* parent, const char* name, Engine::Vec3 at) {
    Engine::Node* hand = BoardKit::ColorBox(parent, name, at, {0.8f, 0.8f}, Ui::Theme::Gold)->GetNode();
    // A hint taps at what it points to for as long as it is shown: down and pressed, then back up.
    auto* anim = hand->AddComponent<Engine::Animator>();
    const float tap = GameScreenLayout::HandTapSeconds;
    using Engine::Ease;
    // The hand starts 0.3 above its target, reaches it at 45% of the tap and ends where it began,
    // so repeats join without a jump. The squash to 1.12 by 0.88 peaks at 50%, just after the
    // touch, and is gone by 75%.
    anim->AddState(ClipKit::Clip(GameScreenLayout::HandTapState, tap,
        {ClipKit::Eased(*hand, ClipKit::Property::Position,
             {{0, at + Engine::Vec3{0, 0.3f, 0}}, {tap * 0.45f, at, Ease::InQuad}, {tap, at + Engine::Vec3{0, 0.3f, 0}, Ease::InOutSine}}),
            ClipKit::Eased(*hand, ClipKit::Property::Scale,
                {{0, Engine::Vec3::One()}, {tap * 0.4f, Engine::Vec3::One()}, {tap * 0.5f, {1.12f, 0.88f, 1}, Ease::OutQuad},
                    {tap * 0.75f, Engine::Vec3::One(), Ease::OutBack}})},
        {}, true));
    anim->SetDefaultState(GameScreenLayout::HandTapState);
    hand->SetActive(false);
    return hand;
}

// The trees' moods, each starting and ending upright so that any can follow any: a slow sway, a breath of
// air, and gusts of wind. The right tree leans a little less than the left, so that they do not move as one.
void TreeStates(Engine::Animator& animator, Engine::Node& left, Engine::Node& right) {
    using Engine::Ease;
    // A key of a mood: `time` is a fraction of the state's length, not seconds, and `degrees` is
    // the lean of the left tree.
    struct Lean {
        float time, degrees;
        Ease ease;
    };
    const float length = GameScreenLayout::TreeStateSeconds;
    const auto state = [&](const char* name, std::vector<Lean> leans) {
        std::vector<Engine::AnimationTrack> tracks;
        // The share scales every lean of a tree: a gust of 9 degrees on the left tree is 9 * 0.8 =
        // 7.2 on the right.
        for (auto [tree, share] : {std::pair{&left, 1.0f}, std::pair{&right, 0.8f}}) {
            // This upright key at the start and the one added after the loop hold the "any can
            // follow any" rule, so the lists below give only the leans between them, in rising
            // time order.
            std::vector<Engine::AnimationKey> keys{{0, {}}};
            for (const Lean& lean : leans)
                keys.push_back({lean.time * length, {0, 0, lean.degrees * share}, lean.ease});
            keys.push_back({length, {}, Ease::InOutSine});
            tracks.push_back(ClipKit::Eased(*tree, ClipKit::Property::Rotation, std::move(keys)));
        }
        animator.AddState(ClipKit::Clip(name, length, std::move(tracks)));
    };
    // The three names must match the list given to the TreeAnimator in Build.
    state("Trees_Sway", {{0.25f, 4, Ease::InOutSine}, {0.75f, -4, Ease::InOutSine}});
    state("Trees_Rest", {{0.5f, 1.5f, Ease::InOutSine}});
    state("Trees_Wind", {{0.12f, 9, Ease::OutQuad}, {0.28f, 3, Ease::InOutSine}, {0.42f, 8, Ease::OutQuad}, {0.65f, -2, Ease::InOutSine}});
}

} // namespace

GameplayController* GameScreenLayout::Build(Engine::Node& screenRoot) {
    // Everything is built under a hidden node and woken at once, after each component has its views.
    Engine::Node* game = screenRoot.CreateChild(GameName);
    game->SetActive(false);
    game->Rect() = Engine::RectTransform::Stretch();

    // The booster cards and the result window look their pictures up here; it must stand before the match
    // sets the cards up.
    Services::PictureCatalogueLayout::BuildBoosterPictures(screenRoot);

    auto* audio = game->CreateChild("AudioManager")->AddComponent<Services::AudioManager>();
    Services::AudioLayout::FillClips(*audio);

    Engine::Node* board = game->CreateChild("Board");
    board->Rect() = Engine::RectTransform::Stretch();
    board->AddComponent<Engine::DrawLayer>(0);
    BoardKit::SpriteBox(board, "Background", {Ui::Theme::ScreenSize.x / 2, Ui::Theme::ScreenSize.y / 2, 0},
        Ui::Theme::ScreenSize, "board");
    // The view maps the board's world units to the layer: its scale is the camera's.
    Engine::Node* view = BoardKit::Box(board, "View", {Ui::Theme::ScreenSize.x / 2, Ui::Theme::ScreenSize.y / 2, 0}, {0, 0});
    Engine::Node* cameraNode = BoardKit::Box(view, "MainCamera", {}, {0, 0});
    auto* camera = cameraNode->AddComponent<MatchCamera>();
    cameraNode->AddComponent<StressReceiver>();
    Engine::Node& world = *cameraNode;

    GameplayController::Views views;
    views.mainCamera = camera;
    const BoardLayout::Half down = BoardLayout::Build(world, Side::Down);
    const BoardLayout::Half up = BoardLayout::Build(world, Side::Up);
    views.tilesD = down.tiles;
    views.tilesU = up.tiles;
    views.pawnDown = down.pawn;
    views.pawnUp = up.pawn;
    views.tokenTemplate = BoardLayout::BuildTokenTemplate(world);
    // Indexed by token value; None shows nothing.
    views.tiletokensSprites.push_back(nullptr);
    views.tiletokensShadowSprites.push_back(nullptr);
    for (int token = 1; token <= static_cast<int>(Models::TileToken::Grenade); ++token) {
        const std::string name = Models::TileTokenName(static_cast<Models::TileToken>(token));
        views.tiletokensSprites.push_back(Engine::MakeSprite("token_" + name));
        views.tiletokensShadowSprites.push_back(Engine::MakeSprite("token_shadow"));
    }

    views.diceDown = DiceLayout::Build(world, Side::Down).dice;
    views.diceUp = DiceLayout::Build(world, Side::Up).dice;
    const TowerLayout::Result towerDown = TowerLayout::Build(world, Side::Down);
    const TowerLayout::Result towerUp = TowerLayout::Build(world, Side::Up);
    views.towerDown = towerDown.tower;
    views.towerUp = towerUp.tower;
    views.nukeDown = towerDown.nuke;
    views.nukeUp = towerUp.nuke;

    GameplayUiLayout::Templates pops;
    pops.damagePop = TowerLayout::BuildPopTemplate(world, false);
    pops.healPop = TowerLayout::BuildPopTemplate(world, true);
    views.uiDown = GameplayUiLayout::Build(world, Side::Down, {0, -8.6f, 0}, pops);
    views.uiUp = GameplayUiLayout::Build(world, Side::Up, {0, 8.6f, 0}, pops);
    views.boosterChargeEffectTemplate = TowerLayout::BuildChargeEffectTemplate(world);
    views.boosterTemplates = BoosterLayout::BuildTemplates(world);
    views.handForDice = Hand(&world, HandForDiceName, {0, -5.2f, -1});
    views.handForNuke = Hand(&world, HandForNukeName, {1.9f, -7.4f, -1});

    Engine::Node* trees = BoardKit::Box(&world, "Trees", {}, {0, 0});
    Engine::Node* left = BoardKit::SpriteBox(trees, "TreeLeft", {-5, 0, 1}, {0.8f, 1.6f}, "tree")->GetNode();
    Engine::Node* right = BoardKit::SpriteBox(trees, "TreeRight", {5, 0, 1}, {0.8f, 1.6f}, "tree")->GetNode();
    auto* treeAnimator = trees->AddComponent<Engine::Animator>();
    TreeStates(*treeAnimator, *left, *right);
    auto* treeScenery = trees->AddComponent<TreeAnimator>();
    treeScenery->animator = treeAnimator;
    treeScenery->animationStates = {"Trees_Sway", "Trees_Rest", "Trees_Wind"};
    BoardKit::Box(&world, "WorldCenter", {}, {0, 0})->AddComponent<WorldCenter>();

    const TopCanvasLayout::Built top = TopCanvasLayout::Build(*game);
    views.timerText = top.timerText;

    Engine::Node* gameplay = game->CreateChild("Gameplay");
    auto* controller = gameplay->AddComponent<GameplayController>();
    controller->SetViews(views);
    gameplay->AddComponent<GameplayNetwork>();
    // A kept match to watch plays through the same adapter and controller, with its own controls on top.
    if (Replay::MatchReplays::HasPending())
        Replay::ReplayControlsLayout::Build(screenRoot, *top.canvas->GetNode(),
                                            *gameplay->AddComponent<Replay::MatchPlayback>());

    Ui::DialogPopupLayout::Build(&screenRoot);
    // The menu's matchmaking popup, which closes over the freshly loaded board.
    Menu::MatchmakingLayout::Build(&screenRoot, true);
    game->SetActive(true);
    return controller;
}

void GameScreenLayout::Register() {
    RegisterScreen(ScreenId::Game, [](Engine::Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
