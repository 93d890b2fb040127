#pragma once
// Shows where typing goes: while its field has the focus, the field's label carries a caret after the text
// and the field's background takes the focus colour; when the focus leaves, both return to rest.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Image;
class InputField;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Ui {

class InputCaret : public Engine::Component {
public:
    struct Views {
        Engine::InputField* Field = nullptr;
        Engine::TextLabel* Label = nullptr;
        Engine::Image* Background = nullptr;
        Engine::Color RestColor;
        Engine::Color FocusColor;
    };
    static constexpr const char* Caret = "|";

    void SetViews(const Views& value) { views = value; }
    void Update(float dt) override;

private:
    Views views;
    bool shown = false;
};

} // namespace Quillmere::Ui
