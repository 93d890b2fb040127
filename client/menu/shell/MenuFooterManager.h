#pragma once
// The main menu's footer: five pages side by side on one strip, reached by the footer buttons or by
// swiping between the first three; the back key on any page but the Lobby returns to the Lobby.

#include "client/menu/common/MenuShellLinks.h"
#include "client/services/popups/BackButtonConsumer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/support/Math.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <vector>

namespace Quillmere::Menu {

class MenuFooterButton;

class MenuFooterManager : public Engine::Component, public Services::BackButtonConsumer, public IMenuFooter {
public:
    using Slot = Engine::SingletonSlot<MenuFooterManager, Engine::SingletonPolicy::KeepLatest>;
    static MenuFooterManager* Instance() { return Slot::Instance(); }

    enum class PageType { Team = 0, Ranks = 1, Lobby = 2, Events = 3, Store = 4 };
    static constexpr int PageCount = 5;
    static constexpr float PageDistance = 1080;
    static constexpr float ScrollSeconds = 0.4f;
    // A swipe is longer than this share of the screen's width, in percent.
    static constexpr int DragPercent = 15;

    struct Views {
        // One per page, by page index.
        std::vector<MenuFooterButton*> FooterButtons;
        Engine::SpriteRef ActiveSprite;
        Engine::SpriteRef DeactiveSprite;
        Engine::Node* Strip = nullptr;
        bool DisableDrag = false;
        // Closes the progression road when it is open: changing the page leaves it.
        std::function<void()> CloseProgressionRoad;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "MenuFooterManager");
        views = value;
    }

    // The strip's horizontal position that shows `page`; Lobby for values outside the five pages.
    static float PagePosition(int page);

    // Bound to the footer buttons.
    void OnFooterButtonClick(int pageIndex) override;
    void ScrollToPage(int page);
    void OnSwipe(int pageIndex);
    // Bound to the header's coin button: the store of coins is the wheel's page.
    void OnCoinClickedInHeader();
    bool OnBackButtonClick() override;

    int ActivePageIndex() const { return activePageIndex; }
    int DragDistance() const { return dragDistance; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    Views views;
    int activePageIndex = 0;
    bool dragStarted = false;
    int dragDistance = 0;
    Engine::Vec2 firstPosition{};
    Engine::Vec2 lastPosition{};
};

} // namespace Quillmere::Menu
