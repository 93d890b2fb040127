/*
 * Drives the interface as a player would and checks what comes of it. Clicks, drags, keys and text
 * go in through the static Input calls, and buttons, scroll views, input fields and layout groups
 * answer through counters, callbacks and screen rectangles. The tests step the world after giving
 * input and before judging its effect, and after building a layout before measuring it; scroll
 * positions set from code show at once. The fixture's screen is 1000 x 2000 with y growing upward,
 * so an element centred in the layer sits around (500, 1000).
 */
#include "tests/engine/EngineTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        world->SetScreenSize({1000, 2000});
        layer = MakeLayer("Layer", 0);
    }

    // The order is handed to the DrawLayer's constructor; of two layers, the one with the higher
    // order takes the pointer first.
    Node* MakeLayer(std::string name, int order) {
        Node* node = world.Root().CreateChild(std::move(name));
        node->AddComponent<DrawLayer>(order);
        return node;
    }

    // A button of `size` centred at `position` (layout pixels from the layer's centre).
    Button* MakeButton(Node* parent, std::string name, Vec2 position, Vec2 size, int* clicks) {
        Node* node = parent->CreateChild(std::move(name));
        node->Rect() = RectTransform::Centered(size, position);
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        // The lambda keeps the pointer, not the number, so the counter must stay at the same
        // address for as long as the button can be clicked.
        button->OnClick().Subscribe([clicks] { ++*clicks; });
        return button;
    }

    HeadlessWorld world;
    Node* layer = nullptr;
};

TEST_F(InterfaceTest, ScreenRectFollowsAnchorsPivotAndScale) {
    Node* panel = layer->CreateChild("Panel");
    panel->Rect() = RectTransform::Stretch();
    panel->Rect().SizeDelta = {-100, -200}; // 50 px margin left and right, 100 px top and bottom
    Node* corner = panel->CreateChild("Corner");
    corner->Rect().AnchorMin = corner->Rect().AnchorMax = {1, 1};
    corner->Rect().Pivot = {1, 1};
    corner->Rect().SizeDelta = {200, 100};
    // Scaling works from the pivot, here the upper-right corner. That corner stays at (950, 1900)
    // and the 200 x 100 element shrinks toward it to 100 x 50, hence the minimum of (850, 1850).
    corner->SetScale({0.5f, 0.5f, 1});

    auto panelRect = UiRaycaster::ScreenRectOf(*panel);
    ASSERT_TRUE(panelRect);
    EXPECT_EQ(panelRect->Min, (Vec2{50, 100}));
    EXPECT_EQ(panelRect->Max, (Vec2{950, 1900}));
    auto cornerRect = UiRaycaster::ScreenRectOf(*corner);
    ASSERT_TRUE(cornerRect);
    EXPECT_EQ(cornerRect->Min, (Vec2{850, 1850}));
    EXPECT_EQ(cornerRect->Max, (Vec2{950, 1900}));

    // At factor 2 the layer measures 500 x 1000 layout pixels, so the panel is 400 x 800 of them
    // and its upper corner is at (450, 900), which is (900, 1800) on the screen. The margins
    // double too.
    layer->GetComponent<DrawLayer>()->SetScaleFactor(2);
    EXPECT_EQ(UiRaycaster::ScreenRectOf(*panel)->Max, (Vec2{900, 1800})) << "the layer still fills the screen";
    EXPECT_EQ(UiRaycaster::ScreenRectOf(*corner)->Min, (Vec2{700, 1700})) << "sizes scale with the layer";
}

TEST_F(InterfaceTest, SettingPositionOfAnElementMovesItsAnchoredPosition) {
    Node* element = layer->CreateChild("E");
    element->Rect() = RectTransform::Centered({10, 10}, {5, 6});
    EXPECT_EQ(element->Position(), (Vec3{505, 1006, 0}));
    // Setting the position solves for the anchored one, measured from the centre anchor: 100 - 500
    // = -400 and 200 - 1000 = -800. The depth does not fit in the 2D rectangle but must still be
    // kept.
    element->SetPosition({100, 200, 3});
    EXPECT_EQ(element->Rect().AnchoredPosition, (Vec2{-400, -800}));
    EXPECT_EQ(element->Position(), (Vec3{100, 200, 3}));
}

TEST_F(InterfaceTest, ClickReachesTheFrontMostButtonUnderThePointer) {
    int back = 0, front = 0, other = 0;
    MakeButton(layer, "Back", {0, 0}, {400, 400}, &back);
    MakeButton(layer, "Front", {0, 0}, {200, 200}, &front);
    MakeButton(layer, "Other", {300, 0}, {100, 100}, &other);

    // The expected counts are running totals, because the counters are not reset between clicks.
    // Reordering the cases means working the totals out again.
    struct Case {
        Vec2 at;
        int back, front, other;
    };
    const Case cases[] = {
        {{500, 1000}, 0, 1, 0}, // overlap: the later sibling is in front
        {{350, 1000}, 1, 1, 0}, // only the back button
        {{800, 1000}, 1, 1, 1}, // the small one on the right
        {{10, 10}, 1, 1, 1},    // nothing
    };
    for (const Case& c : cases) {
        Input::Click(c.at);
        world.StepFrame();
        EXPECT_EQ(back, c.back) << c.at.x << "," << c.at.y;
        EXPECT_EQ(front, c.front) << c.at.x << "," << c.at.y;
        EXPECT_EQ(other, c.other) << c.at.x << "," << c.at.y;
    }
}

TEST_F(InterfaceTest, HigherSortingOrderWinsAndABlockingImageSwallowsTheClick) {
    int below = 0, popup = 0;
    MakeButton(layer, "Play", {0, 0}, {200, 200}, &below);
    Node* popupLayer = MakeLayer("Popup", 10);
    Node* blocker = popupLayer->CreateChild("Dim");
    blocker->Rect() = RectTransform::Stretch();
    blocker->AddComponent<Image>();
    // Created after the backdrop and so in front of it, which is why a click at (500, 1500) still
    // gets through to this button.
    MakeButton(popupLayer, "Close", {0, 500}, {100, 100}, &popup);

    Input::Click({500, 1000});
    world.StepFrame();
    EXPECT_EQ(below, 0) << "the popup's backdrop is in front";
    Input::Click({500, 1500});
    world.StepFrame();
    EXPECT_EQ(popup, 1);

    // The same point that hit the backdrop must now reach Play: an inactive layer may not block
    // what lies behind it.
    popupLayer->SetActive(false);
    Input::Click({500, 1000});
    world.StepFrame();
    EXPECT_EQ(below, 1);
}

TEST_F(InterfaceTest, ARowScrolledOutOfTheViewportLeavesTheClickToTheFooterItCovers) {
    // The footer comes first, so the list's rows lie in front of it in the same layer.
    int footer = 0;
    MakeButton(layer, "Footer", {0, -150}, {600, 100}, &footer); // screen rows 800..900
    Node* view = layer->CreateChild("List");
    view->Rect() = RectTransform::Centered({600, 600}, {0, 300}); // screen rows 1000..1600
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetHorizontal(false);
    Node* content = view->CreateChild("Content");
    // Hangs from the view's top edge at 1600 and is twice as high as the view. Position 1 leaves
    // it there; position 0 lifts it by 1200 - 600 = 600 px.
    content->Rect() = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, {600, 1200}};
    scroll->SetContent(content);
    // Sized up front because each row's button keeps a pointer to its element; growing the vector
    // later could move the counters away from under them.
    std::vector<int> rowClicks(12);
    for (int i = 0; i < 12; ++i) {
        Button* row = MakeButton(content, "Row" + std::to_string(i), {}, {600, 100}, &rowClicks[static_cast<std::size_t>(i)]);
        // Replaces the centred rectangle MakeButton gave the row. Row 7 starts 700 px below the
        // content's top and so spans 800..900, exactly the footer's strip.
        row->GetNode()->Rect() = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100.0f * static_cast<float>(i)}, {600, 100}};
    }
    scroll->SetVerticalNormalizedPosition(1); // the top six rows show; row 7 lies over the footer
    Node* hiddenRow = content->Find("Row7");
    // ScreenRectOf gives the whole rectangle, not cut by the viewport. Without this check the test
    // could pass merely because the row lay somewhere else.
    ASSERT_TRUE(UiRaycaster::ScreenRectOf(*hiddenRow)->Contains({500, 850}));

    Input::Click({500, 850});
    world.StepFrame();
    EXPECT_EQ(footer, 1) << "the footer shows there, so it takes the click";
    EXPECT_EQ(rowClicks[7], 0) << "the viewport hides the row";
    EXPECT_EQ(UiRaycaster::Raycast(world.GetWorld(), {500, 850}), layer->Find("Footer"));
    EXPECT_FALSE(Input::ClickNode(*hiddenRow)) << "nothing of the row shows";

    Input::Click({500, 1350});
    world.StepFrame();
    EXPECT_EQ(rowClicks[2], 1) << "a row inside the viewport is hit as before";

    scroll->SetVerticalNormalizedPosition(0); // now rows 6..11 show
    // Lifted by 600 px, row 7 spans 1400..1500 inside the view, so the call that failed above now
    // finds something to click.
    ASSERT_TRUE(Input::ClickNode(*hiddenRow));
    world.StepFrame();
    EXPECT_EQ(rowClicks[7], 1);
    EXPECT_EQ(footer, 1);
}

TEST_F(InterfaceTest, ARotatedButtonIsHitInsideItsTurnedRectangleAndMissedOutsideIt) {
    int clicks = 0;
    Button* button = MakeButton(layer, "Turned", {0, 0}, {400, 100}, &clicks); // around (500, 1000)
    button->GetNode()->SetRotation({0, 0, 45});
    // Turned a quarter of a half turn, the 400 x 100 rectangle's axes run diagonally: 150 px along them is
    // (106, 106) or (-106, 106) on the screen. Its axis-aligned bounds reach 177 px out from the centre.
    struct Case {
        const char* what;
        Vec2 at;
        bool hit;
    };
    // A hit lies within 200 px of the centre along the turned long axis and within 50 px across
    // it. (625, 1135) is 184 along and 7 across, a hit; (650, 1000) is 106 both ways, a miss;
    // (660, 1160) is 226 along, past the end although still inside the bounds.
    const Case cases[] = {
        {"along the turned long side", {606, 1106}, true},
        {"near the turned end", {625, 1135}, true},
        {"across the turned side", {394, 1106}, false},
        {"inside the unturned rectangle only", {650, 1000}, false},
        {"inside the turned bounds only", {660, 1160}, false},
        {"the centre", {500, 1000}, true},
    };
    int expected = 0;
    for (const Case& c : cases) {
        Input::Click(c.at);
        world.StepFrame();
        expected += c.hit ? 1 : 0;
        EXPECT_EQ(clicks, expected) << c.what;
    }
}

TEST_F(InterfaceTest, PressNeedsReleaseOverTheSameButtonAndChildGraphicsBubbleUp) {
    int clicks = 0;
    Button* button = MakeButton(layer, "Card", {0, 0}, {300, 300}, &clicks);
    // The icon has an Image but no Button, so a click on it counts only if it climbs to the card.
    Node* icon = button->GetNode()->CreateChild("Icon");
    icon->Rect() = RectTransform::Centered({50, 50});
    icon->AddComponent<Image>();

    Input::PointerDown({500, 1000});
    // The card covers 350..650 by 850..1150, so this release is well outside it.
    Input::PointerUp({900, 1900});
    world.StepFrame();
    EXPECT_EQ(clicks, 0) << "released elsewhere";

    ASSERT_TRUE(Input::ClickNode(*icon));
    world.StepFrame();
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Input::ClickNode(*icon);
    world.StepFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceTest, BackKeyIsSeenDuringTheFrameItArrives) {
    // The press waits for the next step, is seen throughout that one frame and is gone after the
    // following step.
    Input::PressBack();
    EXPECT_FALSE(Input::GetBackKeyDown());
    world.StepFrame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    world.StepFrame();
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST_F(InterfaceTest, DragScrollsTheViewAndCancelsTheClick) {
    Node* view = layer->CreateChild("View");
    view->Rect() = RectTransform::Centered({400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetVertical(false);
    Node* content = view->CreateChild("Content");
    content->Rect().AnchorMin = content->Rect().AnchorMax = {0, 0.5f};
    content->Rect().Pivot = {0, 0.5f};
    // 1200 px of content in a 400 px view leave 800 px to scroll, so the halfway position is an
    // anchored x of -400.
    content->Rect().SizeDelta = {1200, 400};
    scroll->SetContent(content);
    int clicks = 0;
    MakeButton(content, "Item", {0, 0}, {100, 100}, &clicks);
    std::vector<float> changes;
    scroll->OnValueChanged().Subscribe([&](Vec2 p) { changes.push_back(p.x); });

    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition.x, -400);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5f);

    // At halfway the item's centre is at 300 - 400 + 600 = 500. Dragging 200 px to the left takes
    // the content to -600, and 600 / 800 = 0.75. The item ends up under the pointer again, so it
    // is the drag itself, not a release elsewhere, that has to cancel the click.
    const Vec2 start = UiRaycaster::ScreenRectOf(*content->Find("Item"))->Center();
    Input::PointerDown(start);
    Input::PointerMove({start.x - 200, start.y});
    Input::PointerUp({start.x - 200, start.y});
    world.StepFrame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.75f);

    Input::PointerDown({500, 1000});
    // Only 200 px are left to scroll and the pointer travels 5500, so the position has to be
    // clamped to 1.
    Input::PointerMove({-5000, 1000});
    Input::PointerUp({-5000, 1000});
    world.StepFrame();
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f) << "the content stops at its edge";
    EXPECT_FALSE(changes.empty());
}

// A list shorter than its view has nothing to scroll: setting a position or dragging leaves it where the
// layout put it (a short list drawn from the top stays at the top).
TEST_F(InterfaceTest, ContentThatFitsItsViewStaysWhereItIs) {
    Node* view = layer->CreateChild("View");
    view->Rect() = RectTransform::Centered({400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetHorizontal(false);
    Node* content = view->CreateChild("Content");
    content->Rect().AnchorMin = content->Rect().AnchorMax = {0.5f, 1};
    content->Rect().Pivot = {0.5f, 1};
    // The content is 250 px shorter than the view. A scroll range taken as content minus view
    // would be negative here and would push the list off the top for positions below 1.
    content->Rect().SizeDelta = {400, 150};
    scroll->SetContent(content);

    for (float position : {1.0f, 0.0f, 0.5f}) {
        scroll->SetVerticalNormalizedPosition(position);
        EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition.y, 0) << position;
    }
    const Vec2 at = UiRaycaster::ScreenRectOf(*view)->Center();
    // The content covers only the view's top 150 px, so a press at the centre lands on the view's
    // own image. Followed blindly, the drag would leave y at -120.
    Input::PointerDown(at);
    Input::PointerMove({at.x, at.y - 120});
    Input::PointerUp({at.x, at.y - 120});
    world.StepFrame();
    EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition.y, 0) << "a drag moved a list that fits its view";
}

TEST_F(InterfaceTest, InputFieldTakesTextWhileFocusedAndReportsTheEndOfEditing) {
    Node* node = layer->CreateChild("Name");
    node->Rect() = RectTransform::Centered({400, 100}, {0, 300});
    node->AddComponent<Image>();
    auto* field = node->AddComponent<InputField>();
    auto* label = node->CreateChild("Text")->AddComponent<TextLabel>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(5);
    std::vector<std::string> ended;
    field->OnEndEdit().Subscribe([&](const std::string& text) { ended.push_back(text); });

    Input::TypeText("ignored");
    // Stepping here has the text handled while no field is focused; it must be dropped, not kept
    // for the field clicked next.
    world.StepFrame();
    EXPECT_EQ(field->Text(), "");

    Input::ClickNode(*node);
    // Four characters but eight bytes in UTF-8, so a limit of 5 bytes would already cut this word.
    // Counted in characters, one place is left, which the "a" of the next text takes while the "b"
    // is dropped.
    Input::TypeText("سلام");
    Input::TypeText("ab");
    world.StepFrame();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->Text(), "سلامa") << "the limit counts characters, not bytes";
    EXPECT_EQ(label->Text(), "سلامa");

    Input::PressSubmit();
    world.StepFrame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ended, ::testing::ElementsAre("سلامa"));

    Input::ClickNode(*node);
    // Both clicks are handled in one step and in order: the first focuses the field again, the
    // second lands outside it and causes the second end-of-edit report.
    Input::Click({10, 10});
    world.StepFrame();
    EXPECT_FALSE(field->IsFocused()) << "a press elsewhere ends editing";
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InterfaceTest, LayoutsPlaceActiveChildrenFromTheTopLeft) {
    Node* grid = layer->CreateChild("Grid");
    grid->Rect() = RectTransform::Centered({350, 500});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 20});
    layout->SetPadding({5, 5, 7, 7});
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(grid->CreateChild("Cell" + std::to_string(i)));
        cells.back()->Rect();
    }
    // With this cell out, cells 0, 2 and 3 fill the first row, and cell 4 opens the second one 7 +
    // 50 + 20 = 77 px below the grid's top.
    cells[1]->SetActive(false);
    world.StepFrame();
    // Half the grid's 350 x 500 away from the screen's centre. As y grows upward, distances from
    // the top are subtracted from it below.
    const Vec2 gridTopLeft{500 - 175, 1000 + 250};
    struct Case {
        int cell;
        Vec2 topLeft;
    };
    // Three columns fit in 340 px; the hidden cell takes no place.
    const Case cases[] = {{0, {5, 7}}, {2, {115, 7}}, {3, {225, 7}}, {4, {5, 77}}};
    for (const Case& c : cases) {
        auto rect = UiRaycaster::ScreenRectOf(*cells[static_cast<std::size_t>(c.cell)]);
        ASSERT_TRUE(rect);
        EXPECT_FLOAT_EQ(rect->Min.x, gridTopLeft.x + c.topLeft.x) << c.cell;
        EXPECT_FLOAT_EQ(rect->Max.y, gridTopLeft.y - c.topLeft.y) << c.cell;
        EXPECT_EQ(rect->Size(), (Vec2{100, 50})) << c.cell;
    }

    Node* column = layer->CreateChild("Column");
    column->Rect() = RectTransform::Centered({200, 600});
    auto* linear = column->AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    linear->SetSpacing(10);
    Node* a = column->CreateChild("A");
    a->Rect().SizeDelta = {200, 40};
    Node* b = column->CreateChild("B");
    b->Rect().SizeDelta = {200, 60};
    // Unlike the grid, the column leaves the children's own heights alone: A runs from 1300 down
    // to 1260, and the spacing of 10 puts B's top at 1250.
    world.StepFrame();
    EXPECT_FLOAT_EQ(UiRaycaster::ScreenRectOf(*a)->Max.y, 1300);
    EXPECT_FLOAT_EQ(UiRaycaster::ScreenRectOf(*b)->Max.y, 1250);
}

// The first child sits in the start corner; rows fill away from it, and a short last row starts on its side.
TEST_F(InterfaceTest, GridFillsFromItsStartCorner) {
    Node* grid = layer->CreateChild("Grid");
    grid->Rect() = RectTransform::Centered({350, 500});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 20});
    layout->SetPadding({5, 5, 7, 7});
    std::vector<Node*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(grid->CreateChild("Cell" + std::to_string(i)));
        cells.back()->Rect();
    }
    const Vec2 gridTopLeft{500 - 175, 1000 + 250};
    using Corner = GridLayoutGroup::Corner;
    // Columns count from the left and rows from the top of the two-row block, whichever corner is
    // set. The corner changes only the order inside that block, which itself stays at the grid's
    // upper left: with LowerLeft, cell 0 has its top at 1250 - 7 - 70 = 1173, not at the grid's
    // bottom.
    struct Case {
        Corner corner;
        int firstColumn, firstRow; // of cell 0
        int fourthColumn, fourthRow; // of cell 3, alone on the second row filled
    };
    const Case cases[] = {
        {Corner::UpperLeft, 0, 0, 0, 1},
        {Corner::UpperRight, 2, 0, 2, 1},
        {Corner::LowerLeft, 0, 1, 0, 0},
        {Corner::LowerRight, 2, 1, 2, 0},
    };
    // One column is 100 + 10 = 110 px on from the last and one row 50 + 20 = 70 px. A failed
    // ASSERT_TRUE leaves only this lambda, so the remaining cells are still checked.
    const auto expectAt = [&](Node* cell, int column, int row) {
        auto rect = UiRaycaster::ScreenRectOf(*cell);
        ASSERT_TRUE(rect);
        EXPECT_FLOAT_EQ(rect->Min.x, gridTopLeft.x + 5 + column * 110);
        EXPECT_FLOAT_EQ(rect->Max.y, gridTopLeft.y - 7 - row * 70);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        layout->SetStartCorner(c.corner);
        // The new corner takes effect when the layout runs in the step, so the cells may be
        // measured only after it.
        world.StepFrame();
        expectAt(cells[0], c.firstColumn, c.firstRow);
        expectAt(cells[1], 1, c.firstRow); // the middle column either way
        expectAt(cells[3], c.fourthColumn, c.fourthRow);
    }
}

TEST(TextAlignmentTest, PartsRoundTripForEveryAlignment) {
    // Relies on the alignments being numbered without gaps from 0 up to CaplineRight; one added
    // after it would go untested until this bound is moved.
    for (int i = 0; i <= static_cast<int>(TextAlignment::CaplineRight); ++i) {
        const auto alignment = static_cast<TextAlignment>(i);
        EXPECT_EQ(MakeAlignment(HorizontalPart(alignment), VerticalPart(alignment)), alignment)
            << TextAlignmentName(alignment);
    }
    EXPECT_EQ(VerticalPart(TextAlignment::MidlineRight), VerticalAlignment::Midline);
    EXPECT_EQ(HorizontalPart(TextAlignment::MidlineRight), HorizontalAlignment::Right);
}

TEST(ImageTest, FillAmountStaysInRange) {
    Image image;
    // NaN needs a case of its own: every ordered comparison with it is false, so a plain clamp
    // such as std::clamp would let it through instead of giving 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }
}

} // namespace
} // namespace Quillmere::Engine
