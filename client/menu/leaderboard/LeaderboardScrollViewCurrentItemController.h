#pragma once
// Shows the pinned copy of the local player's row while the real row is not fully on screen: the copy
// appears when the row leaves the list's lower edge and goes when it comes back into view.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

#include <array>

namespace Quillmere::Engine {
class ScrollView;
}

namespace Quillmere::Menu {

class LeaderboardScrollViewCurrentItemController : public Engine::Component {
public:
    struct Views {
        Engine::Node* CurrentItemCopy = nullptr;
        Engine::ScrollView* ScrollView = nullptr; // its viewport is the scroll view's rectangle
        Engine::Node* Content = nullptr;
    };

    // The minimum movement of the content, in layout units, that counts as a scroll.
    static constexpr float ScrollDetectionOffset = 1;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "LeaderboardScrollViewCurrentItemController");
        views = value;
    }

    // The local player's row in the list, or null when the drawn list does not hold it.
    void SetCurrentItem(Engine::Node* currentItem);
    Engine::Node* CurrentItem() const { return currentItemRect.Get(); }
    // Takes the scroll view's corners on screen and shows the copy exactly when the row is not fully visible.
    void Initialize();
    // Only the lower edge counts: a row above the view is taken as visible.
    bool IsFullyVisible();
    // Bound to the list's scroll event.
    void OnScrollValueChange();

    void Awake() override;
    void OnDestroy() override;

private:
    using Corners = std::array<Engine::Vec2, 4>;
    static bool ScreenCorners(const Engine::Node& node, Corners& corners);
    float ContentPosition() const;
    void SetCopyShown(bool shown);

    Views views;
    Engine::NodeHandle currentItemRect;
    Corners currentItemWorldCorners{};
    Corners scrollViewScreenPoints{};
    float lastValue = 0;
    float scrollDetectionOffset = ScrollDetectionOffset;
    int scrollSubscription = 0;
};

} // namespace Quillmere::Menu
