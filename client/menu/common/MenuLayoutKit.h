#pragma once
// Pieces the menu's layouts share: the pages' area, a popup's holder on its own draw layer, a scrolling list (viewport,
// content, layout), and a bar with a fill.

#include "engine/scene/RectTransform.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Image;
class Node;
class ScrollView;
} // namespace Quillmere::Engine

namespace Quillmere::Menu::MenuLayoutKit {

// Draw-layer orders of the menu's popups: above the pages, header, footer, the shell's popups (16) and the
// Google link (18); the first-run tutorial (25) comes over the booster collection it is opened from and under
// matchmaking; the dialog (100) stays in front of everything.
inline constexpr int ScreenPopupOrder = 19;
inline constexpr int WheelPopupOrder = 20;
inline constexpr int SubPopupOrder = 21;
inline constexpr int RewardPopupOrder = 23;
inline constexpr int MatchmakingPopupOrder = 30;

// Where the pages lie: the screen between the header and the footer.
Engine::RectTransform PageArea();

// A full-screen node with its own draw layer; the popup component goes on it, its frame under it.
Engine::Node* PopupHolder(Engine::Node* parent, const char* name, int sortingOrder);

struct ScrollList {
    Engine::Node* Viewport = nullptr;
    Engine::Node* Content = nullptr;
    Engine::ScrollView* View = nullptr;
};
// A vertical list in `rect`: entries of `entrySize` in `columns`, spaced by `spacing`; `fromBottom` puts the
// first entry at the bottom (a list read upwards). `entryGrowth` is the scale an entry may take (a selected
// card): the first and last rows keep that much room from the viewport's edges, so that none is cut.
ScrollList VerticalList(Engine::Node* parent, const char* name, Engine::RectTransform rect, Engine::Vec2 entrySize,
                        float spacing, int columns = 1, bool fromBottom = false, float entryGrowth = 1);

// A bar's track with a horizontal fill over it; returns the fill.
Engine::Image* Bar(Engine::Node* parent, const char* name, Engine::RectTransform rect);

} // namespace Quillmere::Menu::MenuLayoutKit
