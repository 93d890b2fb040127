// Cost of one headless frame of the "Game" screen at its busiest: both pawns walking, tokens flying to the
// HUDs, floating numbers rising, the camera shaking, both health bars and energy counters animating and a
// token re-lay running. Every frame is timed on its own; the counters give the median and the 99th
// percentile as a percentage of the 16.7 ms frame of 60 frames per second.

#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/match/towers/StressReceiver.h"
#include "client/screens/game/GameScreenLayout.h"
#include "engine/animation/TweenManager.h"
#include "engine/support/Log.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace Quillmere;
using Match::GameplayController;
using Match::Side;
using Models::TileToken;

constexpr double FrameBudgetNs = 1e9 / 60.0;

Models::RoomPlayer Player(std::int32_t id, std::int32_t booster) {
    Models::RoomPlayerInfo info;
    info.PlayerID = id;
    info.Username = id ? "Me" : "Bot";
    info.BoosterID = booster;
    Models::RoomPlayer player(info);
    Models::PlayerRoundInfo round;
    round.Dices = std::vector<std::int32_t>{6, 5};
    round.TileTokens = std::vector<TileToken>(24, TileToken::None);
    round.BoosterGameplayProperties = Models::BoosterGameplayProperties{6, 3};
    player.PlayerRoundInfo = round;
    return player;
}

// Keeps every moving part of the board busy: whatever has finished is started again.
void KeepBusy(GameplayController& controller, int frame) {
    for (Side side : {Side::Down, Side::Up}) {
        Match::Pawn* pawn = controller.PawnOf(side);
        if (!pawn->IsWalking())
            pawn->MovePawn(6);
        if (frame % 30 == 0) {
            // Tokens on every fourth tile, collected one after another as they fly to the HUD and towers.
            std::vector<TileToken> tokens(24, TileToken::None);
            for (int i = 0; i < 24; i += 4)
                tokens[static_cast<std::size_t>(i)] = static_cast<TileToken>(1 + (i / 4) % 4);
            controller.SetTileTokens(side, tokens, true, true);
        }
        if (frame % 10 == 5) {
            Engine::Node* tiles = controller.GetTiles(side);
            auto* tile = tiles->Child(static_cast<std::size_t>((frame / 10) % 24))->GetComponent<Match::Tile>();
            tile->SetToken(TileToken::Health);
            tile->CollectToken(side);
        }
        Match::GameplayUi* ui = controller.Ui(side);
        if (frame % 45 == 0)
            ui->SetHealth(frame % 90 == 0 ? 40 : 90, 50, 0, frame % 90 != 0, false);
        if (frame % 40 == 0)
            ui->AddEnergy(0);
    }
    if (frame % 60 == 0)
        controller.GetViews().mainCamera->GetNode()->GetComponent<Match::StressReceiver>()->InduceStress(1);
}

void BM_GameScreenBusiestFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Match::GameplayNetwork::RoomPlayers = {Player(7, 1), Player(0, 2)};
    Engine::Testing::HeadlessWorld world(1.0f / 60.0f);
    world.GetClock().UseVirtualNow(Engine::DateTime{2030, 5, 1, 12, 0, 0});
    Match::GameplayNetwork::MatchStartDateTime = Engine::DateTime{2030, 5, 1, 12, 0, 0};
    Match::GameplayNetwork::MatchEndDateTime = Engine::DateTime{2030, 5, 1, 12, 10, 0};
    GameplayController* controller = Screens::GameScreenLayout::Build(world.Root());
    world.StepFrames(5);

    std::vector<double> samples;
    samples.reserve(100000);
    int frame = 0;
    double tweens = 0;
    double walking = 0;
    for (auto _ : state) {
        KeepBusy(*controller, frame++);
        const auto begin = std::chrono::steady_clock::now();
        world.StepFrame();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
        tweens += Engine::TweenManager::ForWorld(world.GetWorld()).ActiveCount();
        walking += (controller->PawnOf(Side::Down)->IsWalking() ? 1 : 0) + (controller->PawnOf(Side::Up)->IsWalking() ? 1 : 0);
    }
    // What the frames held on average, so that a quiet board cannot pass for a busy one.
    state.counters["tweens_per_frame"] = tweens / static_cast<double>(samples.size());
    state.counters["pawns_walking_per_frame"] = walking / static_cast<double>(samples.size());
    std::sort(samples.begin(), samples.end());
    auto percentile = [&](double p) { return samples[static_cast<std::size_t>(p * (samples.size() - 1))]; };
    state.counters["median_budget_percent"] = 100.0 * percentile(0.5) / FrameBudgetNs;
    state.counters["p99_budget_percent"] = 100.0 * percentile(0.99) / FrameBudgetNs;
    state.counters["nodes"] = static_cast<double>(world.Root().GetComponentsInChildren<Engine::Component>(true).size());
    Match::GameplayNetwork::RoomPlayers.clear();
    Log::SetConsole(true);
}
BENCHMARK(BM_GameScreenBusiestFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

} // namespace
