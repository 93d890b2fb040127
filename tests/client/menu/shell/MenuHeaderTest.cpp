// The header: coins and trophies that rise fly icons and count up to the exact amount, with one sound per
// update; falls and equal amounts just show the number.

#include "tests/client/menu/MenuTestKit.h"

#include "client/menu/shell/Coin_PrizeItem_VFX.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "client/services/audio/AudioManager.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Quillmere::Menu::Testing {
namespace {

// Calls UpdateResourcesInHeader in a headless world and reads the outcome from the flying icons,
// the label texts and the sounds the audio backend recorded. The amounts in Preferences are the
// old ones and the arguments the new ones, so each test calls Store first and the header works out
// the rise from the two. Icons and the counter then need stepped frames to finish. SetUp clears
// the recorder after the first frame, so a sound played while the header was built does not count
// towards a test.
class MenuHeaderTest : public MenuFixture {
protected:
    void SetUp() override {
        auto* audio = world.Root().CreateChild("AudioManager")->AddComponent<Services::AudioManager>();
        audio->coinCollect = Engine::AudioClip{"coinCollect", 1};
        audio->trophyCollect = Engine::AudioClip{"trophyCollect", 1};
        header = MenuHeaderLayout::Build(*canvas);
        world.StepFrame();
        Recorder().Clear();
    }

    Engine::AudioHeadlessBackend& Recorder() { return *Engine::AudioSystem::Shared().Headless(); }
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& record : Recorder().Played())
            clips.push_back(record.Clip);
        return clips;
    }
    int FlyingIcons() {
        int count = 0;
        // A destroyed icon can still be listed among the children, so those with a pending destroy
        // are left out of the count.
        for (const auto& child : Find(MenuHeaderLayout::EffectsName)->Children())
            if (child->Name() == MenuHeaderLayout::FlyingIconName && !child->IsDestroyPending())
                ++count;
        return count;
    }
    void Store(int coin, int trophy) {
        Engine::Preferences::Shared().SetInt("Coin", coin);
        Engine::Preferences::Shared().SetInt("Trophy", trophy);
    }

    MenuHeaderManager* header = nullptr;
};

TEST_F(MenuHeaderTest, AGainFliesFourIconsAtLeastAndOnePerUnitUpToTwenty) {
    struct Case {
        int gain;
        int icons;
    };
    for (const Case c : {Case{1, 4}, Case{3, 4}, Case{5, 5}, Case{12, 12}, Case{20, 20}, Case{500, 20}}) {
        // The update stores its new amount, so the old one is put back before each case. Without
        // this the gain of 5 would start at 103 and be a gain of 2, giving four icons instead of
        // five.
        Store(100, 0);
        header->UpdateResourcesInHeader(100 + c.gain, 0);
        EXPECT_EQ(FlyingIcons(), c.icons) << c.gain;
        world.StepSeconds(6);
        EXPECT_EQ(FlyingIcons(), 0) << "the icons are gone once they landed";
        EXPECT_EQ(TextOf(MenuHeaderLayout::CoinLabelName), std::to_string(100 + c.gain));
    }
}

// The icons of a gain burst out from where they appear before they fly, each its own way, and all of them
// land on the counter.
TEST_F(MenuHeaderTest, TheIconsFanOutBeforeTheyFlyAndLandOnTheCounter) {
    Store(100, 0);
    header->UpdateResourcesInHeader(112, 0);
    std::vector<Engine::Node*> icons;
    for (const auto& child : Find(MenuHeaderLayout::EffectsName)->Children())
        if (child->Name() == MenuHeaderLayout::FlyingIconName)
            icons.push_back(child.get());
    ASSERT_EQ(icons.size(), 12u);
    const Engine::Vec3 start = icons[0]->WorldPosition();
    world.StepSeconds(0.35);
    float widest = 0;
    std::set<float> spots;
    for (Engine::Node* icon : icons) {
        widest = std::max(widest, (icon->WorldPosition() - start).Length());
        spots.insert(icon->WorldPosition().x);
    }
    EXPECT_GT(widest, 50.0f);
    // More than 10 different x positions among 12 icons leaves room for one pair to coincide, but
    // not for icons moving together.
    EXPECT_GT(spots.size(), 10u);
    // Each icon lands where the counter's icon is, then shrinks away.
    const Engine::NodeHandle first = icons[0]->GetHandle();
    const Engine::Vec3 counter = Find(std::string(MenuHeaderLayout::CoinButtonName) + "/Icon")->WorldPosition();
    bool landed = false;
    // The handle gives null once the icon is gone, so it is checked again after each step. The
    // loop stops at the first frame within one unit of the counter, and 600 frames bound it if the
    // icon misses.
    for (int frame = 0; frame < 600 && first.Get() && !landed; ++frame) {
        world.StepFrame();
        landed = first.Get() && (first.Get()->WorldPosition() - counter).Length() < 1;
    }
    EXPECT_TRUE(landed);
}

TEST_F(MenuHeaderTest, TheCounterClimbsInEqualStepsAndEndsAtTheExactAmount) {
    Store(500, 0);
    header->UpdateResourcesInHeader(1003, 0);
    std::vector<std::string> shown{TextOf(MenuHeaderLayout::CoinLabelName)};
    for (int frame = 0; frame < 180; ++frame) {
        world.StepFrame();
        const std::string now = TextOf(MenuHeaderLayout::CoinLabelName);
        if (now != shown.back())
            shown.push_back(now);
    }
    // 503 over 20 steps: 25 per step for 19 steps, then the stored amount.
    std::vector<std::string> expected;
    // Gives 500, 525 and so on to 975; the closing 1003 is therefore a step of 28, which takes up
    // what the integer division left over.
    for (int i = 0; i < 20; ++i)
        expected.push_back(std::to_string(500 + 25 * i));
    expected.push_back("1003");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("Coin"), 1003);
}

TEST_F(MenuHeaderTest, NothingFliesOrSoundsWhenNothingRises) {
    Store(300, 40);
    // Coins fall by 50 and trophies stay equal, so one call covers both ways of not rising.
    header->UpdateResourcesInHeader(250, 40);
    EXPECT_EQ(FlyingIcons(), 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(TextOf(MenuHeaderLayout::CoinLabelName), "250");
    EXPECT_EQ(TextOf(MenuHeaderLayout::TrophyLabelName), "40");
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("Coin"), 250);
}

TEST_F(MenuHeaderTest, OneSoundPerUpdateAndTheCoinsOneWhenBothRise) {
    struct Case {
        int coin, trophy;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {110, 45, {"coinCollect"}},
        {100, 45, {"trophyCollect"}},
        {110, 40, {"coinCollect"}},
        {90, 45, {"trophyCollect"}},
    };
    for (const Case& c : cases) {
        Store(100, 40);
        // The recorder keeps the sounds of the case before, so it is emptied before each update.
        Recorder().Clear();
        header->UpdateResourcesInHeader(c.coin, c.trophy);
        EXPECT_EQ(Sounds(), c.sounds) << c.coin << " " << c.trophy;
        world.StepSeconds(3);
        EXPECT_EQ(TextOf(MenuHeaderLayout::TrophyLabelName), std::to_string(c.trophy));
    }
}

} // namespace
} // namespace Quillmere::Menu::Testing
