#include "client/ui/InputCaret.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Ui {

void InputCaret::Update(float) {
    const bool focused = views.Field->IsFocused();
    // The field writes its text into the label at every edit; the caret is put back after it each frame.
    if (focused)
        views.Label->SetText(views.Field->Text() + Caret);
    else if (shown)
        views.Label->SetText(views.Field->Text());
    if (focused != shown)
        views.Background->SetColor(focused ? views.FocusColor : views.RestColor);
    shown = focused;
}

} // namespace Quillmere::Ui
