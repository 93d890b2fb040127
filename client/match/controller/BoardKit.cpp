/*
 * Creates child nodes and animator states for the match layouts, so that callers need not repeat
 * the setup. The picture helpers build on one another: Box makes the node, ColorBox adds an image,
 * and SpriteBox and FillBar start from ColorBox. State wraps a length and a list of callbacks in a
 * clip, and States repeats it for several names.
 */
#include "client/match/controller/BoardKit.h"

#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Match::BoardKit {

// The parent must not be null. It gains the new node as a child, and the returned pointer is for
// further setup.
Engine::Node* Box(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size) {
    Engine::Node* node = parent->CreateChild(name);
    node->Rect() = Engine::RectTransform::Centered(size);
    node->SetPosition(position);
    return node;
}

Engine::Image* ColorBox(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                        Engine::Color color) {
    auto* image = Box(parent, name, position, size)->AddComponent<Engine::Image>();
    image->SetColor(color);
    // Board pictures ignore the pointer, so a box drawn over a die or button does not take its
    // clicks.
    image->SetRaycastTarget(false);
    return image;
}

Engine::Image* SpriteBox(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                         const char* sprite) {
    Engine::Image* image = ColorBox(parent, name, position, size, Ui::Theme::Picture);
    image->SetSprite(Engine::MakeSprite(sprite));
    return image;
}

Engine::Image* FillBar(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                       Engine::Color color) {
    Engine::Image* image = ColorBox(parent, name, position, size, color);
    image->SetSprite(Engine::MakeSprite(Ui::Theme::BarFillTintSprite));
    image->SetType(Engine::Image::ImageType::Filled);
    image->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    // Full means 1 and the amount is a fraction, so a bar at half strength is set to 0.5 by its
    // user.
    image->SetFillAmount(1);
    return image;
}

Engine::TextLabel* Label(Engine::Node* parent, const char* name, Engine::Vec3 position, Engine::Vec2 size,
                         float fontSize, std::string text) {
    auto* label = Box(parent, name, position, size)->AddComponent<Engine::TextLabel>(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAlignment::Center);
    label->SetRaycastTarget(false);
    return label;
}

// The node is inactive from the start, so children added later stay hidden too. A copy must be
// activated by whoever makes it, as MakeBoosterObject does.
Engine::Node* Template(Engine::Node* parent, const char* name) {
    Engine::Node* node = parent->CreateChild(name);
    node->Rect() = Engine::RectTransform::Centered({0, 0});
    node->SetActive(false);
    return node;
}

void State(Engine::Animator& animator, const std::string& name, float seconds,
           std::vector<std::pair<float, std::function<void()>>> events, bool loop) {
    Engine::AnimationClip clip;
    clip.Name = name;
    clip.Length = seconds;
    clip.Loop = loop;
    for (auto& [time, call] : events)
        clip.Events.push_back(Engine::AnimationEvent{time, name + "@" + std::to_string(time), std::move(call)});
    animator.AddState(std::move(clip));
}

void States(Engine::Animator& animator, const std::vector<std::string>& names, float seconds) {
    for (const std::string& name : names)
        State(animator, name, seconds);
}

} // namespace Quillmere::Match::BoardKit
