// A text field shows where typing goes: a caret after the text and the focus colour while it has the focus,
// its plain text and resting colour once the focus leaves, with what was typed kept.

#include "client/ui/InputCaret.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace Quillmere::Ui {
namespace {

TEST(InputCaretTest, TheCaretAndTheFocusColourLastExactlyAsLongAsTheFocus) {
    Engine::Testing::HeadlessWorld world;
    Engine::Node* node = world.Root().CreateChild("Field");
    node->Rect() = Engine::RectTransform::Centered({400, 100});
    auto* background = node->AddComponent<Engine::Image>();
    const Engine::Color rest{0.5f, 0.5f, 0.5f, 1}, focus{1, 1, 1, 1};
    background->SetColor(rest);
    auto* field = node->AddComponent<Engine::InputField>();
    auto* label = node->CreateChild("Text")->AddComponent<Engine::TextLabel>();
    field->SetTextComponent(label);
    field->SetText("Rowan");
    node->AddComponent<InputCaret>()->SetViews({field, label, background, rest, focus});
    world.StepFrame();
    EXPECT_EQ(label->Text(), "Rowan");
    EXPECT_EQ(background->GetColor(), rest);

    field->Focus();
    world.StepFrame();
    EXPECT_EQ(label->Text(), "Rowan|");
    EXPECT_EQ(background->GetColor(), focus);
    field->AppendText("a");
    world.StepFrame();
    EXPECT_EQ(label->Text(), "Rowana|") << "the caret follows the typing";
    EXPECT_EQ(field->Text(), "Rowana") << "the caret is never part of the text";

    field->Unfocus();
    world.StepFrame();
    EXPECT_EQ(label->Text(), "Rowana");
    EXPECT_EQ(background->GetColor(), rest);
}

} // namespace
} // namespace Quillmere::Ui
