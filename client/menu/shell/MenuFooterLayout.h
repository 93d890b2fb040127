#pragma once
// Builds the main menu's five pages side by side on one strip, the footer bar with a button per page, and
// the footer manager. The features of each page are built into the page nodes afterwards.

#include <functional>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class MenuFooterManager;

class MenuFooterLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* StripName = "Pages/Strip";
    // The pages, by page index, under the strip.
    static constexpr const char* PageNames[] = {"Team", "Ranks", "Lobby", "Events", "Store"};
    static constexpr const char* PageKeys[] = {"footer_team", "footer_ranks", "footer_lobby", "footer_events", "footer_store"};
    static constexpr const char* BarName = "Footer/Bar";
    // The buttons, "Footer/Bar/<page name>".

    struct Result {
        MenuFooterManager* Manager = nullptr;
        // By page index; each fills the space between the header and the footer bar.
        Engine::Node* Pages[5] = {};
    };

    static constexpr float ButtonActiveScale = 1.15f;
    static constexpr float ButtonAnimationSeconds = 0.2f;

    // Builds under `parent` (the menu's canvas).
    // `closeProgressionRoad` closes the progression road when it is open.
    static Result Build(Engine::Node& parent, std::function<void()> closeProgressionRoad = {});
};

} // namespace Quillmere::Menu
