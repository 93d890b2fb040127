// Fills any record with varied non-default values and compares records field by field, through field tables.
#pragma once

#include "messages/FieldList.h"
#include "messages/InlineVector.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillmere::Models::Testing {

template <class T>
struct IsOptionalType : std::false_type {};
template <class T>
struct IsOptionalType<std::optional<T>> : std::true_type {};
template <class T>
struct IsVectorType : std::false_type {};
template <class T>
struct IsVectorType<std::vector<T>> : std::true_type {};
// InlineVector needs its own match because of its size parameter; without it, Fill and Equal would
// treat it as a record.
template <class T, std::size_t N>
struct IsVectorType<InlineVector<T, N>> : std::true_type {};

// Walks through the boundaries of every integer form so that a round trip crosses each of them.
inline std::int32_t NextInteger(int& seed)
{
    static constexpr std::array<std::int32_t, 18> values = {
        1, 127, 128, 255, 256, 65535, 65536, INT32_MAX, -1, -32, -33, -128, -129, -32768, -32769, INT32_MIN, 7, 300};
    // The seed moves on with each value and wraps after 18: seed 17 gives 300, seed 18 gives 1
    // again. It should start at zero or above.
    return values[static_cast<std::size_t>(seed++) % values.size()];
}

inline std::string NextText(int& seed)
{
    // Seeds 0 to 3 give short, 40-byte, short and 300-byte texts. The short text shows the seed
    // after its increment, so seed 0 gives "text 1".
    const int kind = seed++ % 4;
    if (kind == 1) {
        return std::string(40, 'x');  // str8
    }
    if (kind == 3) {
        return std::string(300, 'y');  // str16
    }
    return "text " + std::to_string(seed) + " \xd8\xa8";  // fixstr with a two-byte UTF-8 letter
}

// Declared ahead because FillFields and Fill call each other for nested records.
template <class T>
void Fill(T& value, int& seed);

// The list argument only lets the field types be deduced. The fold runs from left to right, so the
// same seed gives the same record.
template <class Record, class... Fields>
void FillFields(Record& record, int& seed, FieldList<Fields...>)
{
    (..., Fill(Fields::Get(record), seed));
}

template <class T>
void Fill(T& value, int& seed)
{
    if constexpr (std::is_same_v<T, bool>) {
        value = true;
    } else if constexpr (std::is_enum_v<T>) {
        // Gives 1 or 2, never 0, so the value differs from a zero default.
        value = static_cast<T>(1 + seed++ % 2);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = NextInteger(seed);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = NextText(seed);
    } else if constexpr (IsOptionalType<T>::value) {
        Fill(value.emplace(), seed);
    } else if constexpr (IsVectorType<T>::value) {
        value.resize(2);
        for (auto& element : value) {
            Fill(element, seed);
        }
    } else {
        // Any other type must be a record with a static Fields(); only its return type is used.
        FillFields(value, seed, decltype(T::Fields()){});
    }
}

template <class T>
bool Equal(const T& a, const T& b);

template <class Record, class... Fields>
bool EqualFields(const Record& a, const Record& b, FieldList<Fields...>)
{
    // Stops at the first differing field; a record without fields compares equal.
    return (... && Equal(Fields::Get(a), Fields::Get(b)));
}

template <class T>
bool Equal(const T& a, const T& b)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (IsOptionalType<T>::value) {
        // Two empty optionals are equal. The values are read only when both are present.
        return a.has_value() == b.has_value() && (!a || Equal(*a, *b));
    } else if constexpr (IsVectorType<T>::value) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Equal(a[i], b[i])) {
                return false;
            }
        }
        return true;
    } else {
        return EqualFields(a, b, decltype(T::Fields()){});
    }
}

} // namespace Quillmere::Models::Testing
