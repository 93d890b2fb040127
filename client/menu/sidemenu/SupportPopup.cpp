/*
 * Turns the popup's two buttons into addresses for the platform's opener. The help button passes
 * on the configured page as it stands. The mail button first puts together a mailto address from
 * texts in the player's language and the account, device and store details. Subject and body are
 * each escaped once complete, so their blanks and line breaks cannot cut the address short.
 */
#include "client/menu/sidemenu/SupportPopup.h"

#include "client/account/auth/AuthenticationManager.h"
#include "client/account/auth/PlayerPreferences.h"
#include "client/menu/sidemenu/SideMenuSettings.h"
#include "client/services/localization/LocalizationManager.h"
#include "engine/support/Log.h"
#include "platform/Services.h"
#include "platform/device/DeviceInfo.h"
#include "platform/open/AddressPolicy.h"
#include "platform/text/UrlEscape.h"

namespace Quillmere::Menu {
namespace {

// The subject owns its characters because the Farsi one is joined at run time; the other members
// point at literals, which outlive the struct.
struct MailTexts {
    std::string Subject;
    const char* BodyStart;
    const char* VersionLabel;
    const char* StoreLabel;
};

// Every language but Farsi gets the English texts.
MailTexts TextsFor(Services::LocalizedLanguage language) {
    if (language == Services::LocalizedLanguage::Farsi)
        return {"\xd9\x85\xd8\xb4\xda\xa9\xd9\x84 \xd8\xaf\xd8\xb1 \xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c " +
                    SideMenuSettings::Current().FarsiGameName,
                "\xd9\x85\xd8\xb4\xda\xa9\xd9\x84 \xd8\xae\xd9\x88\xd8\xaf \xd8\xb1\xd8\xa7 \xd8\xa7\xdb\x8c\xd9\x86\xd8\xac\xd8\xa7 "
                "\xd8\xaa\xd9\x88\xd8\xb6\xdb\x8c\xd8\xad \xd8\xaf\xd9\x87\xdb\x8c\xd8\xaf\n\n\n\n"
                "\xd9\x86\xd8\xa7\xd9\x85 \xda\xa9\xd8\xa7\xd8\xb1\xd8\xa8\xd8\xb1\xdb\x8c:\n",
                "\n\xd9\x86\xd8\xb3\xd8\xae\xd9\x87 \xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c:\n",
                "\n\xd9\x85\xd8\xa7\xd8\xb1\xda\xa9\xd8\xaa:\n"};
    return {"The problem in Quillmere game", "Describe the problem here\n\n\n\nUsername:\n", "\nGameVersion:\n",
            "\nMarket:\n"};
}

// Without an opener the click does nothing; a failure to open is logged and the caller is not
// told.
void Open(const std::string& address) {
    Platform::UrlOpener* opener = Platform::Services::Current().Opener;
    if (!opener)
        return;
    const auto result = opener->OpenUrl(address);
    if (!result)
        Log::Warning("Cannot open " + Platform::AddressPolicy::Printable(address) + ": " +
                     Platform::OpenErrorName(result.Error()));
}

} // namespace

void SupportPopup::OnHelpBtn() {
    Open(SideMenuSettings::Current().HelpPageAddress);
}

void SupportPopup::OnEmailBtn() {
    Open(SupportMailAddress());
}

std::string SupportPopup::SupportMailAddress() {
    const MailTexts texts = TextsFor(Services::LocalizationManager::CurrentLanguage());
    const Platform::DeviceInfo* device = Platform::Services::Current().Device;
    // The start text ends with the user name's label, so the name must come next. The labels carry
    // the line breaks that put each value on its own line.
    std::string body = texts.BodyStart;
    body += Account::PlayerPreferences::Username();
    body += texts.VersionLabel;
    body += device ? device->ApplicationVersion() : "";
    body += texts.StoreLabel;
    body += Models::MarketName(Account::AuthenticationManager::Market);
    body += "\nid:\n";
    body += std::to_string(Account::PlayerPreferences::PlayerID());
    return "mailto:" + SideMenuSettings::Current().SupportEmail + "?subject=" + MyEscapeURL(texts.Subject) +
           "&body=" + MyEscapeURL(body);
}

std::string SupportPopup::MyEscapeURL(const std::string& url) {
    std::string escaped = Platform::UrlEscapeFormData(url);
    std::string result;
    result.reserve(escaped.size());
    // Form escaping writes a blank as "+", which mail programs show as a plus sign. A typed plus
    // is already "%2B" here, so each "+" left is a blank: "a b+c" becomes "a+b%2Bc", then
    // "a%20b%2Bc".
    for (const char c : escaped) {
        if (c == '+')
            result += "%20";
        else
            result += c;
    }
    return result;
}

} // namespace Quillmere::Menu
