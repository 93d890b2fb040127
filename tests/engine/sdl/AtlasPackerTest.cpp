/*
 * Exercises a packer that places rectangles on a square page in horizontal shelves and takes them
 * back. A long random session checks that slots stay on the page and apart, and small fixed cases
 * check reuse of freed room, the return of empty top shelves, and refused or repeated calls. Slots
 * are returned by value, so a test keeps its own list and compares it with the packer's count.
 */
#include "engine/sdl/AtlasPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

// Rectangles that merely share an edge do not overlap: with X 0 and width 10 against X 10, the
// test 10 < 10 fails.
bool Overlap(const AtlasSlot& a, const AtlasSlot& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

TEST(AtlasPacker, PlacesNeverOverlapNorLeaveThePageAndAnEmptiedPageStartsAfresh) {
    AtlasPacker packer(256);
    // The fixed seed repeats the same sizes on each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 60);
    std::vector<AtlasSlot> placed;
    // Pictures come and go in a long session; the page must keep taking them.
    for (int round = 0; round < 40; ++round) {
        // A page without room yields an empty result; that picture is skipped and the round goes
        // on.
        for (int i = 0; i < 30; ++i)
            if (auto slot = packer.Allocate(side(random), side(random)))
                placed.push_back(*slot);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const AtlasSlot& a = placed[i];
            ASSERT_GE(a.X, 0);
            ASSERT_GE(a.Y, 0);
            ASSERT_LE(a.X + a.Width, 256);
            ASSERT_LE(a.Y + a.Height, 256);
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                ASSERT_FALSE(Overlap(a, placed[j])) << "round " << round;
        }
        // Every other picture goes.
        for (std::size_t i = 0; i < placed.size(); i += 2)
            packer.Release(placed[i]);
        // Even places were released and odd ones stay: of five slots, 0, 2 and 4 go while 1 and 3
        // are kept.
        std::vector<AtlasSlot> kept;
        for (std::size_t i = 1; i < placed.size(); i += 2)
            kept.push_back(placed[i]);
        placed = kept;
        ASSERT_EQ(packer.SlotCount(), static_cast<int>(placed.size()));
    }
    EXPECT_GT(placed.size(), 10u) << "freed room was not used again";
    for (const AtlasSlot& slot : placed)
        packer.Release(slot);
    EXPECT_EQ(packer.SlotCount(), 0);
    EXPECT_EQ(packer.ShelvedHeight(), 0);
    // A picture as large as the page fits only if no shelf at all is left.
    EXPECT_TRUE(packer.Allocate(256, 256));
}

TEST(AtlasPacker, RoomFreedInAShelfIsUsedBeforeANewShelf) {
    AtlasPacker packer(128);
    const auto a = packer.Allocate(40, 20), b = packer.Allocate(40, 20), c = packer.Allocate(40, 20);
    ASSERT_TRUE(a && b && c);
    packer.Release(*b);
    // Three widths of 40 take 120 of 128, so a width of 30 fits only in the gap left by b or in a
    // new shelf.
    const auto again = packer.Allocate(30, 18);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->X, b->X);
    EXPECT_EQ(again->Y, b->Y);
    // The shelf made for height 20 stands 24 high; a second shelf would have raised the sum.
    EXPECT_EQ(packer.ShelvedHeight(), 24);
}

TEST(AtlasPacker, EmptyShelvesAtTheTopAreGivenBack) {
    AtlasPacker packer(128);
    const auto low = packer.Allocate(10, 10);
    const auto tall = packer.Allocate(10, 100);
    ASSERT_TRUE(low && tall);
    // The shelves take at least 116 of 128, too much for another 40. The picture is not put beside
    // the tall one either, though that shelf has width to spare.
    EXPECT_FALSE(packer.Allocate(10, 40)) << "the page is full upwards";
    packer.Release(*tall);
    EXPECT_EQ(packer.ShelvedHeight(), 16);
    EXPECT_TRUE(packer.Allocate(10, 40));
}

TEST(AtlasPacker, WhatCannotBePlacedOrWasNeverPlacedChangesNothing) {
    AtlasPacker packer(64);
    struct Case {
        int Width, Height;
    };
    for (const Case& c : {Case{0, 10}, Case{10, 0}, Case{-1, 5}, Case{65, 10}, Case{10, 65}})
        EXPECT_FALSE(packer.Allocate(c.Width, c.Height)) << c.Width << "x" << c.Height;
    const auto kept = packer.Allocate(20, 20), slot = packer.Allocate(20, 20);
    ASSERT_TRUE(kept && slot);
    packer.Release({0, 40, 8, 8}); // no shelf there
    EXPECT_EQ(packer.SlotCount(), 2);
    packer.Release(*slot);
    packer.Release(*slot); // twice
    EXPECT_EQ(packer.SlotCount(), 1);
    // If the second release had freed the same room again, these two could be given the same
    // place.
    const auto a = packer.Allocate(20, 20), b = packer.Allocate(20, 20);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(Overlap(*a, *b));
    EXPECT_FALSE(Overlap(*a, *kept));
}

} // namespace
} // namespace Quillmere::Engine::Sdl
