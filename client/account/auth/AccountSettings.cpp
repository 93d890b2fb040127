/*
 * Holds one settings record in a function-local static, so a reference from Current() stays valid
 * and shows whatever Use() or Reset() assigns later.
 */
#include "client/account/auth/AccountSettings.h"

#include <utility>

namespace Quillmere::Account {
namespace {

AccountSettings& Installed() {
    static AccountSettings settings;
    return settings;
}

} // namespace

const AccountSettings& AccountSettings::Current() {
    return Installed();
}

void AccountSettings::Use(AccountSettings settings) {
    Installed() = std::move(settings);
}

void AccountSettings::Reset() {
    Installed() = AccountSettings{};
}

} // namespace Quillmere::Account
