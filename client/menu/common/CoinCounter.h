#pragma once
// The coin balance as a popup shows it: the coin picture and the amount beside it.

#include "engine/scene/RectTransform.h"

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

struct CoinCounter {
    static constexpr const char* LabelName = "Amount";

    Engine::Node* Root = nullptr;
    Engine::TextLabel* Label = nullptr;

    static CoinCounter Build(Engine::Node* parent, const char* name, Engine::RectTransform rect);
};

} // namespace Quillmere::Menu
