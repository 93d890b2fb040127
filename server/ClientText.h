#pragma once
// Texts that come from clients: whether they are well-formed UTF-8, every text of a request record at once, and
// a form that is safe to put in a log line.

#include "messages/FieldList.h"
#include "messages/InlineVector.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quillmere::Server::ClientText {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, surrogates or values past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// C0 controls, DEL and C1 controls.
bool IsControlCharacter(char32_t code);
// The characters that steer the direction of the text around them (the Bidi_Control property): the marks
// U+061C, U+200E and U+200F, the embeddings and overrides U+202A to U+202E and the isolates U+2066 to U+2069.
// In a name shown beside others, one of them can turn the rest of its row around.
bool IsBidiControl(char32_t code);

// The text with control characters (C0, DEL, C1) written as \n, \r, \t or \xNN, and bytes that are not UTF-8
// as \xNN, so that it can never start a line of its own or break the log's encoding.
std::string EscapeForLog(std::string_view text);

namespace Detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T, std::size_t N>
struct IsVector<Models::InlineVector<T, N>> : std::true_type {};
} // namespace Detail

// True when every text in the value (a record, its nested records and lists) is well-formed UTF-8.
template <class T>
bool AllValidUtf8(const T& value);

template <class Record, class... Fields>
bool FieldsValidUtf8(const Record& record, Models::FieldList<Fields...>) {
    return (AllValidUtf8(Fields::Get(record)) && ...);
}

template <class T>
bool AllValidUtf8(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return IsValidUtf8(value);
    } else if constexpr (Detail::IsOptional<T>::value) {
        return !value || AllValidUtf8(*value);
    } else if constexpr (Detail::IsVector<T>::value) {
        for (const auto& element : value)
            if (!AllValidUtf8(element))
                return false;
        return true;
    } else if constexpr (Models::WireRecord<T>) {
        return FieldsValidUtf8(value, T::Fields());
    } else {
        return true;
    }
}

} // namespace Quillmere::Server::ClientText
