// The inline vector keeps up to its capacity inside itself and spills to the heap beyond it; either way it must
// hold the same elements in the same order as a std::vector would, and copies and moves must build and destroy
// each element exactly once.
#include "messages/InlineVector.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Models {
namespace {

// An element that owns heap memory and counts the live instances, so that a lost or doubled destruction shows.
struct Tracked {
    static inline int Live = 0;
    std::string Text;

    Tracked() : Text("empty") { ++Live; }
    explicit Tracked(int value) : Text("element " + std::to_string(value)) { ++Live; }
    Tracked(const Tracked& other) : Text(other.Text) { ++Live; }
    Tracked(Tracked&& other) noexcept : Text(std::move(other.Text)) { ++Live; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) noexcept = default;
    ~Tracked() { --Live; }
    bool operator==(const Tracked& other) const { return Text == other.Text; }
};

using Small = InlineVector<Tracked, 3>;

std::vector<Tracked> Expected(int count)
{
    std::vector<Tracked> values;
    for (int i = 0; i < count; ++i)
        values.emplace_back(i);
    return values;
}

Small Filled(int count)
{
    Small values;
    for (int i = 0; i < count; ++i)
        values.emplace_back(i);
    return values;
}

struct SizeCase {
    const char* Name;
    int Count;
    bool Inline;  // the elements still fit inside the vector
};

const SizeCase SizeCases[] = {
    {"empty", 0, true},
    {"below the capacity", 2, true},
    {"exactly the capacity", 3, true},
    {"one past the capacity", 4, false},
    {"several growths", 13, false},
};

class InlineVectorSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    void TearDown() override { EXPECT_EQ(Tracked::Live, 0) << "an element was destroyed twice or never"; }
};

TEST_P(InlineVectorSizeTest, AppendingKeepsTheOrderAndSpillsOnlyPastTheCapacity) {
    const SizeCase& c = GetParam();
    Small values = Filled(c.Count);
    EXPECT_EQ(values.IsInline(), c.Inline);
    EXPECT_GE(values.capacity(), values.size());
    EXPECT_EQ(values, Expected(c.Count));
}

TEST_P(InlineVectorSizeTest, ACopyHoldsTheSameElementsAndStandsApart) {
    const SizeCase& c = GetParam();
    const Small original = Filled(c.Count);
    Small copy(original);
    EXPECT_EQ(copy, original);
    copy.emplace_back(99);
    EXPECT_EQ(original, Expected(c.Count));

    Small assigned = Filled(5);
    assigned = original;
    EXPECT_EQ(assigned, original);
}

TEST_P(InlineVectorSizeTest, AMoveTakesTheElementsAndLeavesTheSourceEmpty) {
    const SizeCase& c = GetParam();
    Small source = Filled(c.Count);
    const Tracked* storage = source.data();
    Small moved(std::move(source));
    EXPECT_EQ(moved, Expected(c.Count));
    EXPECT_TRUE(source.empty());
    EXPECT_TRUE(source.IsInline());
    // Heap storage changes hands without a copy; inline elements are moved into the new vector's own storage.
    EXPECT_EQ(moved.data() == storage, !c.Inline && c.Count > 0);

    Small assigned = Filled(7);
    assigned = std::move(moved);
    EXPECT_EQ(assigned, Expected(c.Count));
    EXPECT_TRUE(moved.empty());

    // A moved-from vector is usable again.
    moved.emplace_back(1);
    EXPECT_EQ(moved.size(), 1u);
}

TEST_P(InlineVectorSizeTest, ResizeAddsDefaultElementsAndRemovesFromTheEnd) {
    const SizeCase& c = GetParam();
    Small values = Filled(2);
    values.resize(static_cast<std::size_t>(c.Count));
    std::vector<Tracked> expected = Expected(2);
    expected.resize(static_cast<std::size_t>(c.Count));
    EXPECT_EQ(values, expected);

    values.resize(static_cast<std::size_t>(c.Count), Tracked(7));
    values.resize(static_cast<std::size_t>(c.Count) + 2, Tracked(7));
    expected.resize(static_cast<std::size_t>(c.Count) + 2, Tracked(7));
    EXPECT_EQ(values, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InlineVectorSizeTest, ::testing::ValuesIn(SizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& param) {
                             std::string name;
                             for (const char* c = param.param.Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Growing while the new element is read from one of the old ones: the value must survive the move.
TEST(InlineVectorTest, AnElementAppendedFromItselfSurvivesTheGrowth) {
    {
        Small values = Filled(3);
        values.push_back(values[0]);
        values.resize(9, values[1]);
        std::vector<Tracked> expected = Expected(3);
        expected.push_back(expected[0]);
        expected.resize(9, expected[1]);
        EXPECT_EQ(values, expected);
    }
    EXPECT_EQ(Tracked::Live, 0);
}

TEST(InlineVectorTest, AtRefusesAnIndexPastTheEnd) {
    InlineVector<int, 2> values{4, 5};
    EXPECT_EQ(values.at(1), 5);
    EXPECT_THROW(static_cast<void>(values.at(2)), std::out_of_range);
}

} // namespace
} // namespace Quillmere::Models
