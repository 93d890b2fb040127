#pragma once
// The two languages of the client. Every per-language array is indexed by this value.

#include <string_view>

namespace Quillmere::Services {

enum class LocalizedLanguage { English = 0, Farsi = 1 };

inline constexpr int LanguageCount = 2;

// "English" or "Farsi": the stored preference text of a language.
std::string_view LanguageName(LocalizedLanguage language);
// "english" or "farsi": the text a table header field must contain to be that language's column.
std::string_view LanguageColumnName(LocalizedLanguage language);

constexpr int LanguageIndex(LocalizedLanguage language) { return static_cast<int>(language); }

} // namespace Quillmere::Services
