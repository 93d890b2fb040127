#pragma once
// Small builders shared by the screens' layouts: a coloured panel, a label, a label whose text comes from
// the localisation table, and a button with such a label. Their defaults are the theme's.

#include "client/ui/Theme.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/RectTransform.h"
#include "engine/support/Math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Ui {

// A panel in the theme's panel colour is a card: the rounded panel sprite, tinted; any other colour fills
// its rectangle plainly (backdrops, bars, screen backgrounds).
Engine::Node* Panel(Engine::Node* parent, const char* name, Engine::RectTransform rect, Engine::Color color);
// A centred label that lets presses through to what lies under it.
Engine::TextLabel* Text(Engine::Node* parent, const char* name, Engine::RectTransform rect, float size);
Engine::TextLabel* KeyText(Engine::Node* parent, const char* name, Engine::RectTransform rect, float size,
                           std::string_view key);
Engine::Node* TextButton(Engine::Node* parent, const char* name, Engine::RectTransform rect, std::string_view key,
                         std::function<void()> onClick, float labelSize = Theme::ButtonFont,
                         Engine::Color color = Theme::Button);
// Outlines a label that stands on a picture; a localised one keeps its outline whatever the language.
void Outlined(Engine::TextLabel* label);
// Farsi reads from the right, and every screen follows one rule for it: what stands side by side in a row
// takes the mirrored place across its parent's middle, rows and grids of entries start from the right, and
// text set from the left starts from the right (the labels' own settings do that). Only what is no reading
// order stays: the match board and its two sides, the wheel, pictures themselves.
//
// The element takes the mirrored place across its parent's middle in Farsi.
void MirrorInFarsi(Engine::Node* node);
// Every child of `row` placed off its middle, except those already mirrored, takes the mirrored place.
void MirrorRowInFarsi(Engine::Node* row);
// A horizontal layout group on `row` arranges its children from the right in Farsi.
void ReverseRowInFarsi(Engine::Node* row);
// A clip that plays one track of `node`'s own over and over (a pulse, a spinner's turn), for `node`'s animator.
Engine::AnimationClip LoopClip(const char* name, float seconds, Engine::Node* node, Engine::AnimationTrack::Property which,
                               std::vector<Engine::AnimationKey> keys);
// Binds a button built before the component it calls.
void OnClick(Engine::Node* button, std::function<void()> onClick);

} // namespace Quillmere::Ui
