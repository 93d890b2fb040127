#pragma once
// A text key whose value is looked up in the current language each time it is read.

#include "client/services/localization/LocalizationManager.h"

#include <string>

namespace Quillmere::Services {

struct LocalizedString {
    std::string key;

    std::string value() const { return LocalizationManager::GetLocalizedValue(key); }
};

} // namespace Quillmere::Services
