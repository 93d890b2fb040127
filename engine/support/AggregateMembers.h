/*
 * Counts a struct's members at compile time, then calls a visitor on each of them.
 * Detail::CountMembers brace-initialises the struct with one more AnyMember at a time until that
 * no longer compiles; MemberCount keeps the result, and ForEachMember uses it to pick the branch
 * whose structured binding has that many names. The names refer into the caller's own object and
 * go through Detail::VisitEach, which makes the calls. A struct that gains a member is thus walked
 * in full with no change here, up to MaxWalkedMembers.
 */
#pragma once
// Visits the members of a plain aggregate (a struct of public members without bases or constructors) in
// declaration order, so that code which must treat every member alike reads them from the declaration
// itself instead of from a second, hand-written list that can fall behind it.

#include <cstddef>
#include <type_traits>

namespace Quillmere::Engine {

namespace Detail {

// Stands in for any member while the members of an aggregate are counted.
struct AnyMember {
    // Converts to whatever type the member being tried has, so an int, a std::string or a nested
    // struct takes one placeholder each. It has no body because it is used only inside a requires
    // expression, which is never evaluated.
    template <class T> constexpr operator T() const noexcept;
};

// The count is carried as the length of Members, a pack holding nothing but AnyMember, which
// starts empty. For a struct of an int and a float, one and two placeholders are accepted and
// three are too many, so the third test fails with two in the pack and the result is 2. An empty
// struct fails the first test and gives 0.
template <class T, class... Members> constexpr std::size_t CountMembers() {
    // Inside a requires expression an initialiser that does not compile makes the condition false
    // instead of stopping the build. Members that a shorter list does not reach are initialised
    // from their defaults or from empty braces, so the climb relies on each member allowing that.
    // A struct of 48 members takes 49 instantiations, made once per type.
    if constexpr (requires { T{Members{}..., AnyMember{}}; })
        return CountMembers<T, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

// Expands to one call per member joined by the comma operator, which runs them strictly left to
// right; passed as function arguments, their order would be left open. Every call gets the same
// visitor object, so it can gather state across members. Its return value is discarded, so a
// visitor cannot end the walk by returning false.
template <class Visit, class... Members> constexpr void VisitEach(Visit& visit, Members&... members) {
    (visit(members), ...);
}

} // namespace Detail

// A struct whose members ForEachMember can walk.
template <class T>
concept PlainAggregate = std::is_class_v<T> && std::is_aggregate_v<T> && !std::is_polymorphic_v<T>;

// The constraint turns away unions and arrays, which the language also counts as aggregates. Const
// and volatile are stripped so that const S and S share one chain of instantiations.
template <PlainAggregate T>
inline constexpr std::size_t MemberCount = Detail::CountMembers<std::remove_cv_t<T>>();

// The most members ForEachMember can walk; a larger struct is refused at compile time.
inline constexpr std::size_t MaxWalkedMembers = 48;

// Calls visit(member) for each member of `value`, first to last.
template <class T, class Visit>
requires PlainAggregate<std::remove_cv_t<T>>
constexpr void ForEachMember(T& value, Visit&& visit) {
    // T is deduced with its const: a const struct gives the visitor const references, any other
    // lets it change the members in place. The count must be constexpr for the if constexpr chain.
    // Because value depends on T, the branches not chosen are discarded without being
    // instantiated, so their wrong number of names is never checked.
    constexpr std::size_t count = MemberCount<std::remove_cv_t<T>>;
    // The chain below has no final else, so a larger count would match no branch and visit
    // nothing, without a word. For 49 members, 49 <= 48 is false and the build stops here with the
    // reason.
    static_assert(count <= MaxWalkedMembers, "this struct has more members than ForEachMember walks");
    // A structured binding needs at least one name, so an empty struct gets a branch without one.
    // The casts keep the two unused parameters from raising warnings.
    if constexpr (count == 0) {
        (void)value;
        (void)visit;
    } else if constexpr (count == 1) {
        // auto& makes the name an alias of the caller's member; plain auto would bind to a copy of
        // the struct, and whatever the visitor wrote would be lost with it. A binding must have
        // exactly as many names as the struct has members, which is why each count has its own
        // branch.
        auto& [m0] = value;
        Detail::VisitEach(visit, m0);
    } else if constexpr (count == 2) {
        auto& [m0, m1] = value;
        // The two lists are not checked alike. A name too many or too few in the binding does not
        // compile, but an argument left out of this call does, and that member is then silently
        // skipped. Keep both lists equal, from m0 up to the count less one.
        Detail::VisitEach(visit, m0, m1);
    } else if constexpr (count == 3) {
        auto& [m0, m1, m2] = value;
        Detail::VisitEach(visit, m0, m1, m2);
    } else if constexpr (count == 4) {
        // Names go by position in the declaration: for the atlas's UvRect, m0 is U0, m1 is V0, m2
        // is U1 and m3 is V1. Swapping two declarations in a struct therefore changes the order of
        // its visits with nothing to edit here.
        auto& [m0, m1, m2, m3] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3);
    } else if constexpr (count == 5) {
        // WindowPlacement would land here: a sixth placeholder is one too many, so its count is 5
        // and the visits run X, Y, Width, Height, Fullscreen. Its operator== is a function and
        // takes no placeholder, and initialisers such as = 0 leave it an aggregate.
        auto& [m0, m1, m2, m3, m4] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4);
    } else if constexpr (count == 6) {
        auto& [m0, m1, m2, m3, m4, m5] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5);
    } else if constexpr (count == 7) {
        auto& [m0, m1, m2, m3, m4, m5, m6] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6);
    } else if constexpr (count == 8) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7);
    } else if constexpr (count == 9) {
        // A nested struct counts as one member and is not opened. TextBlock has 9: Fill and
        // Outline arrive as whole AtlasImage objects, followed by seven ints. A visitor that wants
        // the inner fields has to call ForEachMember on them itself.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8);
    } else if constexpr (count == 10) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9);
    } else if constexpr (count == 11) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10);
    } else if constexpr (count == 12) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11);
    } else if constexpr (count == 13) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12);
    } else if constexpr (count == 14) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13);
    } else if constexpr (count == 15) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = value;
        // The visitor must accept the type of each member, or the build stops. A struct like
        // TtfLibrary, with 15 function pointers of differing types, calls for a generic lambda or
        // a set of overloads; its static functions are not part of the object and are not counted.
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14);
    } else if constexpr (count == 16) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
    } else if constexpr (count == 17) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16);
    } else if constexpr (count == 18) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17);
    } else if constexpr (count == 19) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18);
    } else if constexpr (count == 20) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] =
            value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19);
    } else if constexpr (count == 21) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19,
               m20] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20);
    } else if constexpr (count == 22) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21);
    } else if constexpr (count == 23) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22);
    } else if constexpr (count == 24) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23);
    } else if constexpr (count == 25) {
        // A struct that grows from 24 to 25 members moves from the branch above to this one when
        // it is next compiled. Its callers stay as they are, unless their visitor cannot take the
        // new member's type.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24);
    } else if constexpr (count == 26) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25);
    } else if constexpr (count == 27) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26);
    } else if constexpr (count == 28) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27);
    } else if constexpr (count == 29) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28);
    } else if constexpr (count == 30) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29);
    } else if constexpr (count == 31) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30);
    } else if constexpr (count == 32) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = value;
        // Names are numbered from 0, so 32 members end at m31; the same check fits any branch.
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31);
    } else if constexpr (count == 33) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32);
    } else if constexpr (count == 34) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32,
                          m33);
    } else if constexpr (count == 35) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34);
    } else if constexpr (count == 36) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35);
    } else if constexpr (count == 37) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36);
    } else if constexpr (count == 38) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37);
    } else if constexpr (count == 39) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] =
            value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38);
    } else if constexpr (count == 40) {
        // The compiler settles the forty comparisons before this one, so a call for a struct of
        // this size holds its 40 visits and no tests.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38,
               m39] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39);
    } else if constexpr (count == 41) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40);
    } else if constexpr (count == 42) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41);
    } else if constexpr (count == 43) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42);
    } else if constexpr (count == 44) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42, m43] = value;
        // If the visitor throws, the members after that one are not visited, and changes already
        // made to earlier ones stay.
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42, m43);
    } else if constexpr (count == 45) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42, m43, m44] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44);
    } else if constexpr (count == 46) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42, m43, m44, m45] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45);
    } else if constexpr (count == 47) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42, m43, m44, m45, m46] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46);
    } else if constexpr (count == 48) {
        // This last branch and MaxWalkedMembers have to move together. Raising the constant alone
        // would let a struct of 49 members pass the assertion, match no branch and go unvisited;
        // adding a branch alone changes nothing, as the assertion still refuses 49.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
               m40, m41, m42, m43, m44, m45, m46, m47] = value;
        Detail::VisitEach(visit, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16,
                          m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33,
                          m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47);
    }
}

} // namespace Quillmere::Engine
