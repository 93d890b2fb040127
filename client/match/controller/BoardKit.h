#pragma once
// Small builders for the match screen's layouts, which are drawn in the board's world units (the camera maps
// them to the screen): a coloured box, a fill bar, a label, a template node, and an animator state that only
// lasts (its look comes with the front end).

#include "engine/support/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class Animator;
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match::BoardKit {

// A node at `position` (local, world units) with a rectangle of `size`, and an image when a colour is given.
Engine::Node* Box(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size);
Engine::Image* ColorBox(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                        Engine::Color color);
// A box showing a sprite in its own colours (tint it with SetColor).
Engine::Image* SpriteBox(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                         const char* sprite);
// A horizontally filled image, full at start.
Engine::Image* FillBar(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                       Engine::Color color);
Engine::TextLabel* Label(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                         float fontSize, std::string text = {});
// A hidden node whose copies the screen makes at the moment of use.
Engine::Node* Template(Engine::Node* parent, const char* name);
// Adds a state of `seconds` to the animator; `events` are (time, call) pairs.
void State(Engine::Animator& animator, const std::string& name, float seconds,
           std::vector<std::pair<float, std::function<void()>>> events = {}, bool loop = false);
// Adds states of one length for every name.
void States(Engine::Animator& animator, const std::vector<std::string>& names, float seconds);

} // namespace Quillmere::Match::BoardKit
