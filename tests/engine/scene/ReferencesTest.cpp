/*
 * Checks that instantiating a node copies a component's views and points their references at the
 * copy's own nodes. A builder fills a card under a deactivated node with distinctly named
 * children, so a copied reference can be compared with what a search by that name finds in the
 * copy. Tests must build the template first, finish changing it, and only then instantiate it. The
 * last tests use the same struct without a world: they blank one view at a time and read back the
 * position of the first one missing.
 */
#include "engine/scene/References.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

struct Badge {
    // As the sixth member of the views, at position 5, this struct gives its pointers the two-part
    // paths 5.0 and 5.1 in the missing-view test.
    Node* Root = nullptr;
    Image* Picture = nullptr;
};

// Every shape of reference a component's views can hold, beside values that are not references.
struct CardViews {
    // Member order is part of the tests: FirstMissingView reports positions counted from zero, so
    // this is 0, Rows is 3, Corner is 5 and AddedLater is 12. Inserting or moving a member changes
    // the expected strings further down.
    Node* Title = nullptr;
    Image* Picture = nullptr;
    Nullable<Node> Hint;
    std::vector<Node*> Rows;
    std::array<Image*, 2> Pips{};
    Badge Corner;
    NodeHandle Watched;
    std::map<std::string, NodeHandle> Named;
    Node* Outside = nullptr; // outside the template: the copy keeps it
    std::function<void()> OnPick;
    SpriteRef Sprite;
    int Count = 0;
    // Added after the component's description was written, which names the struct and not its members.
    Node* AddedLater = nullptr;
};

class Card : public Component {
public:
    CardViews views;
    Node* loose = nullptr;
    Node* unlisted = nullptr; // a member of the component itself that its description does not name
    // The views are listed as one field, so members added to the struct later are covered without
    // touching this list. A pointer held directly by the component, such as loose, needs an entry
    // of its own.
    static constexpr auto ReferenceFields() { return References<&Card::views, &Card::loose>{}; }
};

// A derived type that adds a reference starts its list with its base's.
class WideCard : public Card {
public:
    Node* extra = nullptr;
    static constexpr auto ReferenceFields() {
        // The base's list is itself a template argument, so both functions have to stay constexpr.
        // This function hides the base's one, so leaving that argument out would drop views and
        // loose from the list.
        return References<Card::ReferenceFields(), &WideCard::extra>{};
    }
};

class ReferencesTest : public ::testing::Test {
protected:
    // A hidden card template with one child per view, and one node outside it.
    template <class T> T* BuildTemplate() {
        // A sibling of the template and not a child, so a copy of the template contains no
        // counterpart for it.
        outside = world.Root().CreateChild("Outside");
        // Has to be set before the first call of Child, which creates its nodes under this one.
        templ = world.Root().CreateChild("Card");
        templ->SetActive(false);
        T* card = templ->AddComponent<T>();
        CardViews& v = card->views;
        v.Title = Child("Title");
        v.Picture = Child("Picture")->template AddComponent<Image>();
        v.Hint = Child("Hint");
        v.Rows = {Child("Row0"), Child("Row1")};
        v.Pips = {Child("Pip0")->template AddComponent<Image>(),
                  Child("Pip1")->template AddComponent<Image>()};
        v.Corner.Root = Child("Corner");
        v.Corner.Picture = Child("CornerPicture")->template AddComponent<Image>();
        v.Watched = Child("Watched")->GetHandle();
        v.Named["a"] = Child("NamedA")->GetHandle();
        v.Outside = outside;
        // Captures the fixture, so calling the copy's callback raises the same counter as calling
        // the template's would.
        v.OnPick = [this] { ++picks; };
        v.Sprite = MakeSprite("card");
        v.Count = 7;
        v.AddedLater = Child("AddedLater");
        card->loose = Child("Loose");
        card->unlisted = Child("Unlisted");
        return card;
    }

    Node* Child(const char* name) { return templ->CreateChild(name); }

    // The template's node a pointer reaches (the node itself, or a component's node), or null.
    bool InTemplate(const Node* node) const {
        // Starts at the node itself, so the template's own root counts as inside. A null node
        // skips the loop and gives false.
        for (; node; node = node->Parent())
            if (node == templ)
                return true;
        return false;
    }

    HeadlessWorld world;
    Node* templ = nullptr;
    Node* outside = nullptr;
    int picks = 0;
};

TEST_F(ReferencesTest, CopyRepointsEveryReferenceOfItsViewsAtTheCopy) {
    BuildTemplate<Card>();
    Node* copy = Node::Instantiate(*templ, world.Root().CreateChild("List"));
    ASSERT_NE(copy, nullptr);
    const CardViews& v = copy->GetComponent<Card>()->views;

    // Components are reduced to the node they sit on, so every row compares nodes. The expected
    // text is the name BuildTemplate gave the child, not the name of the member: Rows[0] was
    // filled with Row0.
    const struct {
        const char* view;
        const Node* got;
        const char* expected;
    } cases[] = {
        {"Title", v.Title, "Title"},
        {"Picture", v.Picture->GetNode(), "Picture"},
        {"Hint", v.Hint.Get(), "Hint"},
        {"Rows[0]", v.Rows[0], "Row0"},
        {"Rows[1]", v.Rows[1], "Row1"},
        {"Pips[0]", v.Pips[0]->GetNode(), "Pip0"},
        {"Pips[1]", v.Pips[1]->GetNode(), "Pip1"},
        {"Corner.Root", v.Corner.Root, "Corner"},
        {"Corner.Picture", v.Corner.Picture->GetNode(), "CornerPicture"},
        {"Watched", v.Watched.Get(), "Watched"},
        {"Named[a]", v.Named.at("a").Get(), "NamedA"},
        {"AddedLater", v.AddedLater, "AddedLater"},
        {"loose", copy->GetComponent<Card>()->loose, "Loose"},
    };
    for (const auto& c : cases) {
        // Null is ruled out first, because a search that found nothing would otherwise equal a
        // reference that was lost.
        ASSERT_NE(c.got, nullptr) << c.view;
        EXPECT_EQ(c.got, copy->Find(c.expected)) << c.view << " points at the copy's own " << c.expected;
        EXPECT_FALSE(InTemplate(c.got)) << c.view << " still points into the template";
    }
    EXPECT_EQ(v.Outside, outside) << "a reference out of the template is kept";
    EXPECT_EQ(v.Count, 7);
    EXPECT_EQ(v.Sprite->Name, "card");
    ASSERT_TRUE(v.OnPick);
    v.OnPick();
    EXPECT_EQ(picks, 1);
    // The pointer was copied as it stood and no list entry leads to it, so it still shows the
    // template's child although the copy has one of the same name.
    EXPECT_EQ(copy->GetComponent<Card>()->unlisted, templ->Find("Unlisted"))
        << "only what the description names is re-pointed";
}

TEST_F(ReferencesTest, DerivedListKeepsItsBasesReferences) {
    WideCard* card = BuildTemplate<WideCard>();
    // BuildTemplate fills only what Card declares, so the derived member is set here, before the
    // template is copied.
    card->extra = Child("Extra");
    Node* copy = Node::Instantiate(*templ, world.Root().CreateChild("List"));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<WideCard>();
    EXPECT_EQ(copied->extra, copy->Find("Extra"));
    EXPECT_EQ(copied->loose, copy->Find("Loose"));
    EXPECT_EQ(copied->views.Title, copy->Find("Title"));
}

TEST_F(ReferencesTest, HandleToADestroyedNodeStaysEmpty) {
    Card* card = BuildTemplate<Card>();
    Node* gone = Child("Gone");
    card->views.Watched = gone->GetHandle();
    Node::Destroy(gone);
    // The handle was taken while the node lived. Passing a frame after Destroy means the template
    // holds a dead handle at the moment it is copied.
    world.StepFrame();
    Node* copy = Node::Instantiate(*templ, world.Root().CreateChild("List"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Card>()->views.Watched.Get(), nullptr);
}

TEST(ReferencesViewsTest, FirstMissingViewNamesTheFirstPlainPointerLeftNull) {
    // Nodes on the stack are enough here, since the check only asks whether a pointer is null.
    // They are captured by reference and have to outlive the views built from them.
    Node title("Title");
    Node row("Row");
    Node corner("Corner");
    Image picture;
    // Builds a fresh set for each case, so one case's change can't leak into the next. It fills
    // the plain pointers and leaves Hint, Watched, Named, OnPick and Sprite empty.
    const auto complete = [&] {
        CardViews v;
        v.Title = &title;
        v.Picture = &picture;
        v.Rows = {&row};
        v.Pips = {&picture, &picture};
        v.Corner = {&corner, &picture};
        v.Outside = &row;
        v.AddedLater = &row;
        return v;
    };
    const struct {
        const char* what;
        std::function<void(CardViews&)> change;
        // The path is the member's position from zero, with a dot and the inner position for a
        // nested struct: Corner is 5 and its Picture is 1, giving 5.1. A null entry in a list or
        // array reports only its container, so Rows[1] gives 3. An empty string means nothing is
        // missing.
        std::string expected;
    } cases[] = {
        {"complete; the Nullable hint, the handles, callback and sprite may stay empty", [](CardViews&) {},
         ""},
        {"first member", [](CardViews& v) { v.Title = nullptr; }, "0"},
        {"a component", [](CardViews& v) { v.Picture = nullptr; }, "1"},
        {"an entry of a list",
         [&](CardViews& v) {
             v.Rows = {&row, nullptr};
         },
         "3"},
        {"an empty list asks for nothing", [](CardViews& v) { v.Rows.clear(); }, ""},
        {"an entry of an array", [](CardViews& v) { v.Pips[1] = nullptr; }, "4"},
        {"inside a nested struct", [](CardViews& v) { v.Corner.Picture = nullptr; }, "5.1"},
        {"the last member", [](CardViews& v) { v.AddedLater = nullptr; }, "12"},
        {"the first of two", [](CardViews& v) { v.Corner.Root = v.AddedLater = nullptr; }, "5.0"},
    };
    for (const auto& c : cases) {
        CardViews v = complete();
        c.change(v);
        EXPECT_EQ(FirstMissingView(v), c.expected) << c.what;
    }
}

TEST(ReferencesViewsDeathTest, HandingOverIncompleteViewsIsRefused) {
#ifdef NDEBUG
    // With NDEBUG defined an assert does nothing, so the process would not die and the expectation
    // could not hold.
    GTEST_SKIP() << "asserts are compiled out";
#else
    // Default views have a null Title, so the very first member already fails the check.
    CardViews v;
    EXPECT_DEATH(RequireViews(v, "Card"), "a layout left out a view");
#endif
}

} // namespace
} // namespace Quillmere::Engine
