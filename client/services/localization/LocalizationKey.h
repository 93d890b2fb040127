#pragma once
// Marks a literal as a localisation key where it is kept in data rather than passed straight to a lookup
// (a timer's text key, a notification body, a table of card titles). The table check scans the client's
// sources for these marks as well as for the lookup calls, so every marked key must exist in both
// languages.

#include <string_view>

namespace Quillmere::Services {

constexpr std::string_view LocalizationKey(std::string_view key) { return key; }

} // namespace Quillmere::Services
