// Where an interface element's rectangle ends up after the tree around it changes: a draw layer attached
// late, a copy of a layer, a move to another parent, a new screen size. Each case first asks for the
// geometry, then changes the tree, then asks again, so a value kept from the first question shows.
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

void ExpectVec2(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

class RectLayoutTest : public ::testing::Test {
protected:
    RectLayoutTest() { world->SetScreenSize({1000, 2000}); }

    // A layer with a panel filling it and an element anchored at the panel's upper-right corner.
    Node* MakeLayer(const char* name) {
        Node* layer = world.Root().CreateChild(name);
        layer->AddComponent<DrawLayer>();
        return layer;
    }
    static Node* MakeCornerElement(Node* parent) {
        Node* element = parent->CreateChild("Corner");
        element->Rect() = {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -20}, {40, 40}};
        return element;
    }

    HeadlessWorld world;
};

TEST_F(RectLayoutTest, ALayerAttachedAfterTheRectangleWasMeasuredMakesTheNodeFillTheScreen) {
    Node* holder = world.Root().CreateChild("Holder");
    holder->Rect() = RectTransform::Centered({300, 100}, {50, 60});
    Node* corner = MakeCornerElement(holder);
    ExpectVec2(holder->RectSize(), {300, 100});
    EXPECT_FLOAT_EQ(corner->Position().x, 150 - 10);

    holder->AddComponent<DrawLayer>();

    ExpectVec2(holder->RectSize(), {1000, 2000});
    ExpectVec2(holder->RectMin(), {0, 0});
    // A layer's node keeps the position it was given; its rectangle no longer places it.
    EXPECT_FLOAT_EQ(holder->Position().x, 0);
    EXPECT_FLOAT_EQ(corner->Position().x, 1000 - 10);
    EXPECT_FLOAT_EQ(corner->Position().y, 2000 - 20);
}

TEST_F(RectLayoutTest, TheFirstOfTwoLayersSetsTheSize) {
    Node* layer = world.Root().CreateChild("Layer");
    layer->AddComponent<DrawLayer>()->SetScaleFactor(2);
    layer->AddComponent<DrawLayer>()->SetScaleFactor(4);
    ExpectVec2(layer->RectSize(), {500, 1000});
}

TEST_F(RectLayoutTest, ACopyOfALayerIsALayerOfItsOwnScale) {
    Node* original = MakeLayer("Original");
    auto* originalLayer = original->GetComponent<DrawLayer>();
    originalLayer->SetScaleFactor(2);
    MakeCornerElement(original);
    ExpectVec2(original->RectSize(), {500, 1000});

    Node* copy = Node::Instantiate(*original, &world.Root());
    copy->GetComponent<DrawLayer>()->SetScaleFactor(4);

    ExpectVec2(copy->RectSize(), {250, 500});
    EXPECT_FLOAT_EQ(copy->Find("Corner")->Position().x, 250 - 10);
    ExpectVec2(original->RectSize(), {500, 1000});
}

TEST_F(RectLayoutTest, AnElementMovedToAnotherParentIsPlacedInTheNewParentsRectangle) {
    Node* wide = MakeLayer("Wide");
    Node* narrow = world.Root().CreateChild("Narrow");
    narrow->Rect() = RectTransform::Centered({200, 80});
    Node* corner = MakeCornerElement(wide);
    EXPECT_FLOAT_EQ(corner->Position().x, 1000 - 10);

    corner->SetParent(narrow);

    EXPECT_FLOAT_EQ(corner->Position().x, 100 - 10);
    EXPECT_FLOAT_EQ(corner->Position().y, 40 - 20);
    corner->SetPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(corner->Rect().AnchoredPosition.x, -100);
}

TEST_F(RectLayoutTest, ElementsFollowTheScreenSizeAndTheirParentsRectangle) {
    Node* layer = MakeLayer("Layer");
    Node* panel = layer->CreateChild("Panel");
    panel->Rect() = RectTransform::Stretch();
    Node* corner = MakeCornerElement(panel);
    EXPECT_FLOAT_EQ(corner->Position().x, 500 - 10);

    world->SetScreenSize({600, 800});
    EXPECT_FLOAT_EQ(corner->Position().x, 300 - 10);
    EXPECT_FLOAT_EQ(corner->Position().y, 400 - 20);

    panel->Rect().SizeDelta = {-100, -200};
    EXPECT_FLOAT_EQ(corner->Position().x, 250 - 10);
    EXPECT_FLOAT_EQ(corner->Position().y, 300 - 20);

    layer->GetComponent<DrawLayer>()->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(corner->Position().x, 100 - 10);
}

} // namespace
} // namespace Quillmere::Engine
