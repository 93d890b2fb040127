// The main menu's bot: which booster it plays, and how.

#include "tests/client/menu/MenuFixture.h"

#include "app/client/MenuAutoplay.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersLayout.h"

namespace Quillmere::App::Testing {
namespace {

using Menu::Testing::MenuTest;

Models::MenuBooster Catalogued(int id, bool active, int price, bool canGetFromAd = false) {
    Models::MenuBooster booster;
    booster.Id = id;
    booster.IsActive = active;
    booster.UnlockProperties = Models::BoosterUnlockProperties{true, 0};
    booster.BuyProperties = Models::BoosterBuyProperties{price, false, 0, 0};
    booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{canGetFromAd};
    return booster;
}

class MenuAutoplayTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        manager = Menu::BoostersLayout::Build(popups);
        world.StepFrame();
    }

    // The catalogue is boosters 1..n; `held` gives the stock of the unlocked ones (absent: locked).
    int Chosen(const std::vector<Models::MenuBooster>& catalogue, const std::vector<std::pair<int, int>>& held, int coins,
               bool* buys = nullptr) {
        Models::PlayerBoostersData data;
        data.MenuBoosters = catalogue;
        data.UnlockedBoosters.emplace();
        for (const auto& [id, amount] : held)
            data.UnlockedBoosters->push_back({id, amount, std::nullopt});
        data.RemainedAdCountForToday = 3;
        manager->Initialize(data);
        manager->Open();
        world.StepFrame();
        const MenuAutoplay::Choice choice = MenuAutoplay::ChooseBooster(coins);
        if (buys)
            *buys = choice.Buys;
        return choice.Card ? choice.Card->MenuBooster()->Id : 0;
    }

    Menu::BoostersMenuManager* manager = nullptr;
};

TEST_F(MenuAutoplayTest, PlaysTheFirstActiveUnlockedBoosterWithStock) {
    bool buys = true;
    // 1 is inactive, 2 locked, 3 has no stock: 4 is the first that can be played as it is.
    EXPECT_EQ(Chosen({Catalogued(1, false, 10), Catalogued(2, true, 10), Catalogued(3, true, 10), Catalogued(4, true, 10)},
                     {{1, 5}, {3, 0}, {4, 2}}, 100, &buys),
              4);
    EXPECT_FALSE(buys);
}

TEST_F(MenuAutoplayTest, WithoutStockBuysTheFirstItCanAffordThroughThePriceTag) {
    bool buys = false;
    // 1 costs too much, 2 offers an advert instead of the price, 3 is within the coins.
    EXPECT_EQ(Chosen({Catalogued(1, true, 500), Catalogued(2, true, 10, true), Catalogued(3, true, 80)},
                     {{1, 0}, {2, 0}, {3, 0}}, 100, &buys),
              3);
    EXPECT_TRUE(buys);
    EXPECT_EQ(Chosen({Catalogued(1, true, 500)}, {{1, 0}}, 100), 0) << "nothing to play and nothing affordable";
}

} // namespace
} // namespace Quillmere::App::Testing
