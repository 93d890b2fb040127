// The screens' names are the ones the engine, the trace lines and the command line know them by; a screen
// registered or loaded by id is the one the engine reports under that name.

#include "client/common/ScreenId.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere {
namespace {

struct NamedScreen {
    ScreenId Screen;
    const char* Name;
};

constexpr NamedScreen Named[] = {
    {ScreenId::Loading, "Loading"},
    {ScreenId::MainMenu, "MainMenu"},
    {ScreenId::Game, "Game"},
};

TEST(ScreenId, EachScreenHasItsOwnNameBothWays) {
    for (const NamedScreen& n : Named) {
        SCOPED_TRACE(n.Name);
        EXPECT_STREQ(ScreenName(n.Screen), n.Name);
        EXPECT_EQ(ScreenIdFromName(n.Name), n.Screen);
    }
    EXPECT_EQ(AllScreenIds.size(), std::size(Named));
}

TEST(ScreenId, NoOtherNameStandsForAScreen) {
    // Names differ only by case or a stray space on a command line; the empty name is the engine's before
    // any screen has loaded.
    for (const char* name : {"", "loading", "mainmenu", "MAINMENU", "Game ", " Game", "Main Menu", "Boosters"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        EXPECT_EQ(ScreenIdFromName(name), std::nullopt);
    }
}

TEST(ScreenId, TheEngineKnowsAScreenRegisteredAndLoadedByIdUnderItsName) {
    Engine::Testing::HeadlessWorld world;
    std::vector<std::string> built;
    for (const NamedScreen& n : Named)
        RegisterScreen(n.Screen, [&built, name = std::string(n.Name)](Engine::Node&) { built.push_back(name); });
    for (const NamedScreen& n : Named)
        EXPECT_TRUE(Engine::Screens::IsRegistered(n.Name)) << n.Name;

    EXPECT_FALSE(IsActiveScreen(ScreenId::Loading));
    LoadScreen(ScreenId::MainMenu);
    world.StepFrame();
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_TRUE(IsActiveScreen(ScreenId::MainMenu));
    EXPECT_FALSE(IsActiveScreen(ScreenId::Game));

    // A screen the engine loads by its name is the active screen by id.
    Engine::Screens::Load("Game");
    world.StepFrame();
    EXPECT_TRUE(IsActiveScreen(ScreenId::Game));
    EXPECT_EQ(built, (std::vector<std::string>{"MainMenu", "Game"}));
}

} // namespace
} // namespace Quillmere
