/*
 * Checks that the members of a plain struct can be counted at compile time and visited one by one
 * without being listed by hand. The structs below serve as samples for both.
 */
#include "engine/support/AggregateMembers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quillmere::Engine {
namespace {

struct Pair {
    int* First = nullptr;
    float* Second = nullptr;
};

// No two members share a type, so the list of type names seen during a visit also proves their
// order.
struct Mixed {
    int Count = 0;
    Pair Nested; // one member, not two
    std::vector<int*> List;
    std::function<void()> Callback;
    std::string Text;
};

TEST(AggregateMembersTest, CountsEveryMemberOnceWithNestedStructsAsOne) {
    struct Empty {};
    EXPECT_EQ(MemberCount<Empty>, 0u);
    EXPECT_EQ(MemberCount<Pair>, 2u);
    EXPECT_EQ(MemberCount<Mixed>, 5u);
}

TEST(AggregateMembersTest, VisitsTheMembersInDeclarationOrder) {
    Mixed mixed;
    std::vector<std::string> seen;
    ForEachMember(mixed, [&](auto& member) { seen.push_back(typeid(member).name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{
                        typeid(int).name(), typeid(Pair).name(), typeid(std::vector<int*>).name(),
                        typeid(std::function<void()>).name(), typeid(std::string).name()}));
    int value = 0;
    Pair pair;
    ForEachMember(pair, [&](auto& member) {
        // The lambda is compiled once for each member type. Without constexpr the assignment would
        // also be compiled for the float* member, which cannot take an int*.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(member)>, int*>)
            member = &value;
    });
    EXPECT_EQ(pair.First, &value) << "members are visited by reference";
}

} // namespace
} // namespace Quillmere::Engine
