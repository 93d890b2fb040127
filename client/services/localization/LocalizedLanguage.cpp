/*
 * Gives each language two fixed spellings, whose views point at string literals and so stay valid;
 * a value outside the enum falls past the switch to an empty view.
 */
#include "client/services/localization/LocalizedLanguage.h"

namespace Quillmere::Services {

std::string_view LanguageName(LocalizedLanguage language) {
    switch (language) {
    case LocalizedLanguage::English: return "English";
    case LocalizedLanguage::Farsi: return "Farsi";
    }
    return "";
}

std::string_view LanguageColumnName(LocalizedLanguage language) {
    switch (language) {
    case LocalizedLanguage::English: return "english";
    case LocalizedLanguage::Farsi: return "farsi";
    }
    return "";
}

} // namespace Quillmere::Services
