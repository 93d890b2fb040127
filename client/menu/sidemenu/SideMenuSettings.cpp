/*
 * Keeps one record, created with the defaults on first use. Use and Reset assign into it, so
 * references from Current stay valid and see the new values.
 */
#include "client/menu/sidemenu/SideMenuSettings.h"

#include <utility>

namespace Quillmere::Menu {
namespace {

SideMenuSettings& Installed() {
    static SideMenuSettings settings;
    return settings;
}

} // namespace

const SideMenuSettings& SideMenuSettings::Current() { return Installed(); }

void SideMenuSettings::Use(SideMenuSettings settings) { Installed() = std::move(settings); }

void SideMenuSettings::Reset() { Installed() = SideMenuSettings{}; }

} // namespace Quillmere::Menu
