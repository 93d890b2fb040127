#pragma once
// What the progression tests share: a road milestone built from its trophy threshold and reward, and a menu
// with the lobby page, the road and the reward popup built, the road opened for a given trophy count.

#include "tests/client/menu/MenuFixture.h"

#include "client/menu/progression/LobbyLayout.h"
#include "client/menu/progression/LobbyManager.h"
#include "client/menu/progression/ProgressionItem.h"
#include "client/menu/progression/ProgressionLayout.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/progression/RewardPopup.h"

#include <cstddef>
#include <vector>

namespace Quillmere::Menu::Testing {

using Status = Models::PlayerProgressionRewardStatus;

// A milestone at `trophy` trophies giving `coin` coins and, with a booster id, `count` of that booster.
inline Models::PlayerProgressionReward Milestone(int trophy, Status status, int coin, int boosterId = 0,
                                                 int count = 0) {
    Models::ResourceInfo info;
    info.Coin = coin;
    if (boosterId)
        info.Booster = Models::BoosterResourceInfo{boosterId, count};
    Models::PlayerProgressionReward reward;
    reward.ProgressionReward = Models::ProgressionReward{trophy, info};
    reward.PlayerProgressionRewardStatus = status;
    return reward;
}

class ProgressionFixture : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        Engine::Preferences::Shared().SetInt("Coin", 100);
        Engine::Node* page = world.Root().CreateChild("LobbyPage");
        page->Rect() = Engine::RectTransform::Stretch();
        lobby = LobbyLayout::Build(page);
        road = ProgressionLayout::Build(popups);
        reward = ProgressionLayout::BuildRewardPopup(popups);
        BuildOwn();
        world.StepFrame();
    }

    // Opens the road with `rewards` for a player holding `trophies`.
    void OpenRoad(int trophies, std::vector<Models::PlayerProgressionReward> rewards) {
        Engine::Preferences::Shared().SetInt("Trophy", trophies);
        road->Initialize(rewards);
        road->Initialize();
        world.StepFrame();
    }
    ProgressionItem* Item(std::size_t i) const { return road->Items().at(i); }

    LobbyManager* lobby = nullptr;
    ProgressionPopup* road = nullptr;
    RewardPopup* reward = nullptr;

protected:
    // What a test class builds or stores of its own, before the first frame starts the lobby and the road.
    virtual void BuildOwn() {}
};

} // namespace Quillmere::Menu::Testing
