/*
 * Keeps one active page index and moves the strip to match it. Footer clicks, accepted swipes, the
 * header's coin button and the back key all end in OnFooterButtonClick, which restyles the
 * buttons, closes the progression road and scrolls. Update turns a press and release into a swipe,
 * and OnSwipe decides whether that swipe may change the page.
 */
#include "client/menu/shell/MenuFooterManager.h"

#include "client/menu/leaderboard/PlayerLeaderboardManager.h"
#include "client/menu/shell/MenuFooterButton.h"
#include "client/services/popups/BackButtonManager.h"
#include "engine/animation/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"

#include <cmath>

namespace Quillmere::Menu {

void MenuFooterManager::Awake() {
    Slot::Register(this);
}

void MenuFooterManager::OnDestroy() {
    Slot::Clear(this);
}

void MenuFooterManager::Start() {
    // The index starts at 0, so this call passes the same-page check and really selects the Lobby.
    OnFooterButtonClick(static_cast<int>(PageType::Lobby));
    const Engine::World* world = GetWorld();
    const int width = world ? static_cast<int>(world->ScreenSize().x) : 0;
    // Integer percentage of the width: 1080 pixels give 162. Without a world the threshold is 0.
    dragDistance = width * DragPercent / 100;
}

float MenuFooterManager::PagePosition(int page) {
    if (page < 0 || page >= PageCount)
        return 0;
    // The strip moves opposite to the page: Team gives (2 - 0) * 1080 = 2160, the Lobby 0 and
    // Store -2160.
    return static_cast<float>(static_cast<int>(PageType::Lobby) - page) * PageDistance;
}

void MenuFooterManager::OnFooterButtonClick(int pageIndex) {
    if (pageIndex == activePageIndex)
        return;
    activePageIndex = pageIndex;
    // Resetting all the buttons first means the previous index need not be known; those already
    // inactive just get their sprite again.
    for (MenuFooterButton* button : views.FooterButtons)
        if (button)
            button->Deactivate(views.DeactiveSprite);
    if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < views.FooterButtons.size() && views.FooterButtons[pageIndex])
        views.FooterButtons[pageIndex]->Activate(views.ActiveSprite);
    if (views.CloseProgressionRoad)
        views.CloseProgressionRoad();
    ScrollToPage(pageIndex);
}

void MenuFooterManager::ScrollToPage(int page) {
    if (page == static_cast<int>(PageType::Ranks))
        if (PlayerLeaderboardManager* leaderboard = PlayerLeaderboardManager::Instance())
            leaderboard->Initialize();
    // Stops a scroll still under way, so that two tweens do not pull the strip to different pages.
    Engine::Tween::Kill(*views.Strip);
    // Quick off the mark and easing into place, as a page flicked by the finger would.
    Engine::Tween::AnchorPosX(*views.Strip, PagePosition(page), ScrollSeconds).SetEase(Engine::Ease::OutCubic);
}

void MenuFooterManager::Update(float) {
    if (views.DisableDrag)
        return;
    if (Engine::Input::GetPointerDown()) {
        dragStarted = true;
        firstPosition = Engine::Input::PointerPosition();
    }
    // A release counts when its press was seen here, so one that began while dragging was disabled
    // is ignored.
    if (Engine::Input::GetPointerUp() && dragStarted) {
        dragStarted = false;
        lastPosition = Engine::Input::PointerPosition();
        const float dx = std::fabs(lastPosition.x - firstPosition.x);
        const float dy = std::fabs(lastPosition.y - firstPosition.y);
        // Mostly vertical drags are left out, so scrolling a list does not turn the page. Dragging
        // right shows the page on the left, hence the lower index.
        if (dx > dy && dx > static_cast<float>(dragDistance)) {
            if (lastPosition.x > firstPosition.x) {
                Log::Debug("Right Swipe");
                OnSwipe(activePageIndex - 1);
            } else {
                Log::Debug("Left Swipe");
                OnSwipe(activePageIndex + 1);
            }
        }
    }
}

void MenuFooterManager::OnSwipe(int pageIndex) {
    // Swipes stay among the first three pages, and never move the pages under a popup.
    if (pageIndex >= 0 && pageIndex <= static_cast<int>(PageType::Lobby) && Services::BackButtonManager::IsHome())
        OnFooterButtonClick(pageIndex);
}

void MenuFooterManager::OnCoinClickedInHeader() {
    OnFooterButtonClick(static_cast<int>(PageType::Team));
}

// True tells the caller the key was used; on the Lobby there is nothing to go back to.
bool MenuFooterManager::OnBackButtonClick() {
    if (activePageIndex != static_cast<int>(PageType::Lobby)) {
        OnFooterButtonClick(static_cast<int>(PageType::Lobby));
        return true;
    }
    return false;
}

} // namespace Quillmere::Menu
