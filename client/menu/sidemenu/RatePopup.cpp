/*
 * Lights the tapped stars, reveals the rate button and opens the store page that belongs to the
 * build's market. A star press must come first, because Show hides the button each time. Failures
 * to open the page end in a log warning and are not shown to the player.
 */
#include "client/menu/sidemenu/RatePopup.h"

#include "client/account/auth/AccountSettings.h"
#include "client/account/auth/AuthenticationManager.h"
#include "client/menu/shell/ShowPopup.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "platform/open/AddressPolicy.h"

namespace Quillmere::Menu {
namespace {

// The address goes through Printable before it is put in the log.
void Report(const Platform::Expected<void, Platform::OpenError>& result, const std::string& address) {
    if (!result)
        Log::Warning("Cannot open the store page " + Platform::AddressPolicy::Printable(address) + ": " +
                     Platform::OpenErrorName(result.Error()));
}

} // namespace

void RatePopup::Show() {
    views.RateButton->SetActive(false);
    ShowPopup(*this);
}

void RatePopup::OnStarClicked(int id) {
    currentRate = id;
    views.RateButton->SetActive(true);
    for (int k = 0; k < StarCount; ++k) {
        Engine::Node* star = views.Stars->Child(static_cast<std::size_t>(k));
        auto* picture = star ? star->GetComponent<Engine::Image>() : nullptr;
        // The id counts from 1 and the children from 0, so id 3 lights children 0, 1 and 2 and
        // leaves 3 and 4 unlit. A missing child or picture is skipped.
        if (picture)
            picture->SetSprite(k < id ? views.LitStar : views.UnlitStar);
    }
}

void RatePopup::OnRateBtnClicked() {
    Rate();
}

void RatePopup::Rate() {
    // A platform without an opener leaves the press without effect.
    Platform::UrlOpener* opener = Platform::Services::Current().Opener;
    if (!opener)
        return;
    const Account::AccountSettings& settings = Account::AccountSettings::Current();
    switch (Account::AuthenticationManager::Market) {
    case Models::Market::CafeBazaar: {
        // This store is addressed by an intent that also carries the store app's package id; the
        // other two need only an address.
        const Platform::ActivityIntent intent{Platform::EditAction, "bazaar://details?id=" + settings.ApplicationPackageId,
                                              settings.CafeBazaarPackageId};
        Report(opener->StartActivity(intent), intent.Data);
        return;
    }
    case Models::Market::GooglePlayStore: {
        const std::string address =
            "https://" + settings.GooglePlayStoreHost + "/store/apps/details?id=" + settings.ApplicationPackageId;
        Report(opener->OpenUrl(address), address);
        return;
    }
    case Models::Market::Myket: {
        const std::string address = "myket://comment?id=" + settings.ApplicationPackageId;
        Report(opener->OpenUrl(address), address);
        return;
    }
    }
}

} // namespace Quillmere::Menu
