#pragma once
// What the profile tests share: a menu with the dialog popup and the profile built for the player "Rowan"
// wearing avatar 1, the server's avatar catalogue given by each test class, and the profile popup opened.

#include "tests/client/menu/MenuTestKit.h"

#include "client/account/connection/ServerManager.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/profile/ProfileManager.h"
#include "client/ui/DialogPopupLayout.h"

#include <utility>
#include <vector>

namespace Quillmere::Menu::Testing {

class ProfileFixture : public MenuFixture {
protected:
    explicit ProfileFixture(std::vector<Models::Avatar> serverAvatars) : serverAvatars(std::move(serverAvatars)) {}

    void SetUp() override {
        Engine::Preferences::Shared().SetString("Username", "Rowan");
        Engine::Preferences::Shared().SetInt("PlayerAvatar", 1);
        Account::ServerManager::allAvatars = serverAvatars;
        Ui::DialogPopupLayout::Build(&world.Root());
        manager = ProfileLayout::Build(*canvas);
        world.StepFrame();
    }
    void TearDown() override { Account::ServerManager::allAvatars.clear(); }

    void Open() {
        manager->OpenProfilePopup();
        world.StepFrame();
    }

    ProfileManager* manager = nullptr;

private:
    std::vector<Models::Avatar> serverAvatars;
};

} // namespace Quillmere::Menu::Testing
