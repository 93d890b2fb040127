// The header's counter holds its old amount while the icons fly for a second, the avatar shows the stored
// one when the header starts and hides while the road is open, and the menu button closes the road before
// the side menu opens.

#include "tests/client/menu/MenuTestKit.h"

#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu::Testing {
namespace {

class HeaderCountAndAvatarTest : public MenuFixture {
protected:
    void SetUp() override {
        Engine::Preferences::Shared().SetInt("PlayerAvatar", 2);
        header = MenuHeaderLayout::Build(*canvas, [this] { ++roadCloses; });
        world.StepFrame();
    }

    MenuHeaderManager* header = nullptr;
    int roadCloses = 0;
};

TEST_F(HeaderCountAndAvatarTest, TheCounterWaitsOneSecondBeforeItClimbs) {
    Engine::Preferences::Shared().SetInt("Coin", 100);
    header->UpdateResourcesInHeader(112, 0);
    world.StepSeconds(0.95);
    EXPECT_EQ(TextOf(MenuHeaderLayout::CoinLabelName), "100") << "the icons are still on their way";
    world.StepSeconds(0.2);
    EXPECT_EQ(TextOf(MenuHeaderLayout::CoinLabelName), "101");
}

TEST_F(HeaderCountAndAvatarTest, TheAvatarShowsTheStoredOneAndHidesWhileTheRoadIsOpen) {
    EXPECT_EQ(Find("Header/Bar/Avatar/Picture")->GetComponent<Engine::Image>()->SpriteName(), "avatar_2");
    EXPECT_TRUE(Shown(MenuHeaderLayout::AvatarName));
    header->DisableAvatar();
    EXPECT_FALSE(Shown(MenuHeaderLayout::AvatarName));
    header->EnableAvatar();
    EXPECT_TRUE(Shown(MenuHeaderLayout::AvatarName));
}

TEST_F(HeaderCountAndAvatarTest, TheMenuButtonClosesTheRoad) {
    ASSERT_TRUE(Click(MenuHeaderLayout::BurgerButtonName));
    EXPECT_EQ(roadCloses, 1);
}

} // namespace
} // namespace Quillmere::Menu::Testing
