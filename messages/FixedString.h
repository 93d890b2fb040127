// A string literal usable as a template argument, so that record names and wire keys are compile-time values.
#pragma once

#include <cstddef>
#include <string_view>

namespace Quillmere::Models {

template <std::size_t N>
struct FixedString {
    char Text[N]{};

    constexpr FixedString(const char (&literal)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            Text[i] = literal[i];
        }
    }

    // The length without the terminating zero.
    static constexpr std::size_t Length() { return N - 1; }
    constexpr std::string_view View() const { return {Text, N - 1}; }
};

} // namespace Quillmere::Models
