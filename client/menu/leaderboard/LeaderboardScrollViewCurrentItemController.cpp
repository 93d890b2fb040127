/*
 * Compares screen rectangles to decide when the pinned copy stands in for the real row. Initialize
 * stores the view's corners and sets the copy's first state; later scroll events come through the
 * subscription made in Awake, test the row again and switch the copy. The views must be set before
 * Awake, which subscribes through them.
 */
#include "client/menu/leaderboard/LeaderboardScrollViewCurrentItemController.h"

#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

namespace Quillmere::Menu {

void LeaderboardScrollViewCurrentItemController::Awake() {
    scrollSubscription = views.ScrollView->OnValueChanged().Subscribe([this](Engine::Vec2) { OnScrollValueChange(); });
}

void LeaderboardScrollViewCurrentItemController::OnDestroy() {
    // Zero means there is no subscription to end, as when Awake never ran.
    if (scrollSubscription)
        views.ScrollView->OnValueChanged().Unsubscribe(scrollSubscription);
    scrollSubscription = 0;
}

void LeaderboardScrollViewCurrentItemController::SetCurrentItem(Engine::Node* currentItem) {
    currentItemRect = currentItem ? currentItem->GetHandle() : Engine::NodeHandle();
}

bool LeaderboardScrollViewCurrentItemController::ScreenCorners(const Engine::Node& node, Corners& corners) {
    const std::optional<Engine::ScreenRect> rect = Engine::UiRaycaster::ScreenRectOf(node);
    if (!rect)
        return false;
    corners = {Engine::Vec2{rect->Min.x, rect->Min.y}, Engine::Vec2{rect->Min.x, rect->Max.y},
               Engine::Vec2{rect->Max.x, rect->Max.y}, Engine::Vec2{rect->Max.x, rect->Min.y}};
    return true;
}

void LeaderboardScrollViewCurrentItemController::Initialize() {
    ScreenCorners(*views.ScrollView->Viewport(), scrollViewScreenPoints);
    SetCopyShown(!IsFullyVisible());
}

// A row corner lower than all four corners of the view means the row is cut. With the view from y
// 400 to 1500, a row from 380 to 530 fails, while one starting at exactly 400 passes. No row gives
// false, so Initialize then shows the copy.
bool LeaderboardScrollViewCurrentItemController::IsFullyVisible() {
    Engine::Node* item = currentItemRect.Get();
    if (!item || !ScreenCorners(*item, currentItemWorldCorners))
        return false;
    for (const Engine::Vec2& corner : currentItemWorldCorners) {
        const bool belowView = std::all_of(scrollViewScreenPoints.begin(), scrollViewScreenPoints.end(),
                                           [&corner](const Engine::Vec2& point) { return point.y > corner.y; });
        if (belowView)
            return false;
    }
    return true;
}

void LeaderboardScrollViewCurrentItemController::OnScrollValueChange() {
    const float a = ContentPosition();
    // Content moving up can bring the row in over the lower edge, so only hiding is tried here;
    // the other branch handles the way down.
    if (a > lastValue + scrollDetectionOffset) {
        if (IsFullyVisible())
            SetCopyShown(false);
    } else if (a < lastValue - scrollDetectionOffset) {
        if (!IsFullyVisible())
            SetCopyShown(true);
    }
    lastValue = a;
}

float LeaderboardScrollViewCurrentItemController::ContentPosition() const {
    return views.Content->Position().y;
}

void LeaderboardScrollViewCurrentItemController::SetCopyShown(bool shown) {
    views.CurrentItemCopy->SetActive(shown);
}

} // namespace Quillmere::Menu
