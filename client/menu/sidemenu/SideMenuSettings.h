#pragma once
// Build settings of the side menu: where support mail goes, the help page, and the game's name in Farsi
// script for the Farsi mail subject. The store links use the account settings' package identifiers.

#include <string>

namespace Quillmere::Menu {

struct SideMenuSettings {
    std::string SupportEmail = "support@quillmere.game";
    // The help page; its path is "/faq.html".
    std::string HelpPageAddress = "https://quillmere.game/faq.html";
    std::string FarsiGameName = "\xda\xa9\xd9\x88\xd8\xa6\xdb\x8c\xd9\x84\xd9\x85\xdb\x8c\xd8\xb1";

    // The installed record; the defaults until Use() is called.
    static const SideMenuSettings& Current();
    static void Use(SideMenuSettings settings);
    static void Reset();
};

} // namespace Quillmere::Menu
