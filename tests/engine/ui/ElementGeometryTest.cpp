/*
 * Checks how a UI element's anchors, pivot, scale, rotation and enclosing scroll views combine
 * into the frame it occupies on the screen. The tests build a small node tree in a headless world,
 * change one aspect of it, ask ElementGeometry for the frame and compare its bounds, corner points
 * or clip with pixels worked out by hand. The world is never stepped: geometry is read straight
 * from the tree, and a test asks for a new frame after a change.
 */
#include "engine/ui/ElementGeometry.h"

#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

ScreenRect Bounds(const ElementFrame& frame) { return frame.Bounds(); }

class ElementGeometryTest : public testing::Test {
protected:
    ElementGeometryTest() {
        world->SetScreenSize({1080, 1920});
        Node* layerNode = world.Root().CreateChild("Layer");
        layerNode->AddComponent<DrawLayer>()->SetScaleFactor(2);
        panel = layerNode->CreateChild("Panel");
        // In order: lower anchor, upper anchor, pivot, anchored position, size delta. The anchors
        // span 0.8 of the layer's 540 and the delta takes 40 off, which gives a width of 392; the
        // height is 0.4 x 960 + 30 = 414.
        panel->Rect() = {{0.1f, 0.2f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {10, -20}, {-40, 30}};
        child = panel->CreateChild("Child");
        child->Rect() = {{0, 1}, {0, 1}, {0, 1}, {12, -8}, {80, 40}};
        child->AddComponent<Image>();
    }

    Testing::HeadlessWorld world;
    Node* panel;
    Node* child;
};

TEST_F(ElementGeometryTest, WithoutTurnsFramesAreTheAnchoredRectanglesScaledUpTheChain) {
    // The panel's scale acts on the child's offset as well as on its size. The child's left edge
    // is (280 - 184 x 0.8) x 2 = 265.6 and its width 80 x 1.5 x 0.8 x 2 = 192.
    child->SetScale({1.5f, 0.5f, 1});
    panel->SetScale({0.8f, 1.25f, 1});
    struct Case {
        const Node* node;
        ScreenRect expected;
    };
    // Layer 540 x 960 layout pixels at factor 2. The panel is 392 x 414 around (280, 364); the child,
    // hung from the panel's upper-left corner, is 80 x 40 below (-184, 199) in the panel's frame.
    const Case cases[] = {
        {panel, {{246.4f, 210.5f}, {873.6f, 1245.5f}}},
        {child, {{265.6f, 1175.5f}, {457.6f, 1225.5f}}},
    };
    for (const Case& c : cases) {
        auto frame = ElementGeometry::Of(*c.node);
        ASSERT_TRUE(frame) << c.node->Name();
        const ScreenRect got = Bounds(*frame);
        EXPECT_NEAR(got.Min.x, c.expected.Min.x, 1e-3f) << c.node->Name();
        EXPECT_NEAR(got.Min.y, c.expected.Min.y, 1e-3f) << c.node->Name();
        EXPECT_NEAR(got.Max.x, c.expected.Max.x, 1e-3f) << c.node->Name();
        EXPECT_NEAR(got.Max.y, c.expected.Max.y, 1e-3f) << c.node->Name();
        EXPECT_EQ(UiRaycaster::ScreenRectOf(*c.node)->Min, got.Min) << "the raycaster asks the same geometry";
    }
}

TEST_F(ElementGeometryTest, QuarterTurnAboutZSwapsTheSidesAroundThePivot) {
    child->Rect().Pivot = {0.5f, 0.5f};
    // Read after the pivot has moved to the middle, since that move shifts the child; the turn
    // alone must leave this centre in place.
    const Vec2 centreBefore = Bounds(*ElementGeometry::Of(*child)).Center();
    child->SetRotation({0, 0, 90});
    const auto frame = *ElementGeometry::Of(*child);
    const ScreenRect turned = Bounds(frame);
    EXPECT_NEAR(turned.Center().x, centreBefore.x, 1e-3f);
    EXPECT_NEAR(turned.Center().y, centreBefore.y, 1e-3f);
    // 80 x 40 layout pixels at scale factor 2 stand 80 wide and 160 high once turned.
    EXPECT_NEAR(turned.Size().x, 80, 1e-3f);
    EXPECT_NEAR(turned.Size().y, 160, 1e-3f);
    // Counter-clockwise: the lower-left corner moves to the lower right.
    EXPECT_GT(frame.Point({0, 0}).x, turned.Center().x);
    EXPECT_LT(frame.Point({0, 0}).y, turned.Center().y);
}

TEST_F(ElementGeometryTest, HalfTurnAboutYMirrorsLeftAndRight) {
    child->SetRotation({0, 180, 0});
    const auto frame = *ElementGeometry::Of(*child);
    // The pivot lies on the left edge, so that edge stays put and the right one swings over to 160
    // px on its other side.
    EXPECT_GT(frame.Point({0, 0}).x, frame.Point({1, 0}).x);
    EXPECT_NEAR(frame.Point({0, 0}).y, frame.Point({1, 0}).y, 1e-3f);
}

TEST_F(ElementGeometryTest, ViewportsClipWhatLiesInsideThemToWhatAllOfThemShow) {
    Node* layerNode = panel->Parent();
    Node* outer = layerNode->CreateChild("Outer");
    outer->Rect() = {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}}; // screen 200..600
    auto* outerScroll = outer->AddComponent<ScrollView>();
    Node* inner = outer->CreateChild("Inner");
    inner->Rect() = {{0, 0}, {0, 0}, {0, 0}, {150, 50}, {100, 100}}; // screen x 500..700, y 300..500
    inner->AddComponent<ScrollView>();
    Node* item = inner->CreateChild("Item");
    // Covers 500..1500 by 300..1300 on the screen, more than either viewport shows, so (650, 400)
    // lies inside the item and only the clip can rule it out.
    item->Rect() = {{0, 0}, {0, 0}, {0, 0}, {}, {500, 500}};

    const auto outerFrame = *ElementGeometry::Of(*outer);
    EXPECT_FALSE(outerFrame.Clip) << "a viewport is not clipped by itself";
    const auto itemFrame = *ElementGeometry::Of(*item);
    ASSERT_TRUE(itemFrame.Clip);
    EXPECT_EQ(itemFrame.Clip->Min, (Vec2{500, 300}));
    EXPECT_EQ(itemFrame.Clip->Max, (Vec2{600, 500}));
    EXPECT_TRUE(itemFrame.Shows({550, 400}));
    EXPECT_FALSE(itemFrame.Shows({650, 400})) << "outside the outer viewport";

    outerScroll->SetEnabled(false);
    EXPECT_EQ(ElementGeometry::Of(*item)->Clip->Max, (Vec2{700, 500})) << "a disabled scroll view clips nothing";
}

TEST_F(ElementGeometryTest, ElementsOutsideALayerHaveNoFrame) {
    Node* loose = world.Root().CreateChild("Loose");
    // Loose has been asked for its rectangle and Plain has not; neither has a DrawLayer above it,
    // so both must come back empty.
    loose->Rect();
    EXPECT_FALSE(ElementGeometry::Of(*loose));
    Node* plain = world.Root().CreateChild("Plain");
    EXPECT_FALSE(ElementGeometry::Of(*plain));
}

} // namespace
} // namespace Quillmere::Engine
