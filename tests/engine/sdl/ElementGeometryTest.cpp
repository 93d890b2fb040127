/*
 * Compares the computed screen frame of a UI element with the raycaster's rectangle, and checks by
 * hand the rotations about Z and Y. The fixture nests a child in a panel under a layer with a
 * scale factor, so offsets, scales and the layer all take part. A frame maps unit coordinates to
 * screen points, from {0, 0} at the lower left to {1, 1} at the upper right of the unturned
 * element.
 */
#include "engine/sdl/ElementGeometry.h"

#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmere::Engine::Sdl {
namespace {

// Starts from one corner and widens over all four, so the box is right even when the frame is
// turned or mirrored and {0, 0} is no longer its minimum.
ScreenRect Bounds(const ElementFrame& frame) {
    const Vec2 corners[] = {frame.Point({0, 0}), frame.Point({1, 0}), frame.Point({1, 1}), frame.Point({0, 1})};
    ScreenRect r{corners[0], corners[0]};
    for (Vec2 c : corners) {
        r.Min = {std::min(r.Min.x, c.x), std::min(r.Min.y, c.y)};
        r.Max = {std::max(r.Max.x, c.x), std::max(r.Max.y, c.y)};
    }
    return r;
}

class ElementGeometryTest : public testing::Test {
protected:
    ElementGeometryTest() {
        world->SetScreenSize({1080, 1920});
        Node* layerNode = world.Root().CreateChild("Layer");
        // One layout pixel covers two screen pixels, so a factor applied twice or left out shows
        // in the expected sizes.
        layerNode->AddComponent<DrawLayer>()->SetScaleFactor(2);
        panel = layerNode->CreateChild("Panel");
        panel->Rect() = {{0.1f, 0.2f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {10, -20}, {-40, 30}};
        child = panel->CreateChild("Child");
        child->Rect() = {{0, 1}, {0, 1}, {0, 1}, {12, -8}, {80, 40}};
        child->AddComponent<Image>();
    }

    Testing::HeadlessWorld world;
    // Both nodes belong to the world's tree; the fixture only points at them.
    Node* panel;
    Node* child;
};

TEST_F(ElementGeometryTest, AgreesWithTheRaycasterWhereNothingTurns) {
    // The scales differ by axis and by node. They combine to 1.2 across and 0.625 up, so the
    // child's 160 x 80 screen pixels become 192 x 50.
    child->SetScale({1.5f, 0.5f, 1});
    panel->SetScale({0.8f, 1.25f, 1});
    for (const Node* node : {panel, child}) {
        auto frame = ElementGeometry::Of(*node);
        auto expected = UiRaycaster::ScreenRectOf(*node);
        // Either side may have no result, so both are checked before they are dereferenced.
        ASSERT_TRUE(frame && expected) << node->Name();
        const ScreenRect got = Bounds(*frame);
        EXPECT_NEAR(got.Min.x, expected->Min.x, 1e-3f) << node->Name();
        EXPECT_NEAR(got.Min.y, expected->Min.y, 1e-3f) << node->Name();
        EXPECT_NEAR(got.Max.x, expected->Max.x, 1e-3f) << node->Name();
        EXPECT_NEAR(got.Max.y, expected->Max.y, 1e-3f) << node->Name();
    }
}

TEST_F(ElementGeometryTest, QuarterTurnAboutZSwapsTheSidesAroundThePivot) {
    // The pivot moves to the middle before the centre is measured, because only a turn about the
    // middle leaves the centre where it was.
    child->Rect().Pivot = {0.5f, 0.5f};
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
    // Y grows upwards, so lying below the centre means a smaller y.
    EXPECT_LT(frame.Point({0, 0}).y, turned.Center().y);
}

TEST_F(ElementGeometryTest, HalfTurnAboutYMirrorsLeftAndRight) {
    child->SetRotation({0, 180, 0});
    const auto frame = *ElementGeometry::Of(*child);
    // The unit points travel with the element: its left edge now lies to the right of its right
    // edge, while the lower edge stays level.
    EXPECT_GT(frame.Point({0, 0}).x, frame.Point({1, 0}).x);
    EXPECT_NEAR(frame.Point({0, 0}).y, frame.Point({1, 0}).y, 1e-3f);
}

TEST_F(ElementGeometryTest, ElementsOutsideALayerHaveNoFrame) {
    Node* loose = world.Root().CreateChild("Loose");
    // Called for its effect alone: Loose has had its rectangle asked for and Plain has not, yet
    // neither gets a frame without a layer above it.
    loose->Rect();
    EXPECT_FALSE(ElementGeometry::Of(*loose));
    Node* plain = world.Root().CreateChild("Plain");
    EXPECT_FALSE(ElementGeometry::Of(*plain));
}

} // namespace
} // namespace Quillmere::Engine::Sdl
