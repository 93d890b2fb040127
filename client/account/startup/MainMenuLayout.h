#pragma once
// Builds the part of the "MainMenu" screen that the account work owns: the dialog popup (with its loading
// indicator), the startup requests and the Google link. The menu's own pages are added by the menu's layout.

#include <functional>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {

class MainMenuStartupRequestsManager;

class MainMenuLayout {
public:
    static constexpr const char* ScreenName = "MainMenu";
    static constexpr const char* CanvasName = "Canvas";

    // Run at the end of every build, so that the menu's pages can be added to the same screen.
    using PageSetup = std::function<void(Engine::Node& screenRoot)>;
    static void SetPageSetup(PageSetup setup);

    static MainMenuStartupRequestsManager* Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "MainMenu".
    static void Register();
};

} // namespace Quillmere::Account
