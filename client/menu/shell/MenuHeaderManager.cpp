/*
 * Shows the coin and trophy amounts and animates a rise. UpdateResourcesInHeader compares the new
 * amounts with those in PlayerPreferences, starts the icons and a counting routine for whatever
 * rose, then stores the new amounts. CountUp finishes later and reads the stored amount back, so
 * the label ends on the saved value even if its steps did not add up to it. The avatar and menu
 * button handlers pass the click on to other managers, if those exist.
 */
#include "client/menu/shell/MenuHeaderManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/menu/profile/ProfileManager.h"
#include "client/menu/shell/Coin_PrizeItem_VFX.h"
#include "client/menu/sidemenu/BurgerMenuManager.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/pictures/AvatarManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace Quillmere::Menu {
namespace {

void Show(Engine::TextLabel* label, int value) {
    if (label)
        label->SetText(std::to_string(value));
}

} // namespace

void MenuHeaderManager::Awake() {
    Slot::Register(this);
}

void MenuHeaderManager::Start() {
    UpdateAvatarInHeader();
}

void MenuHeaderManager::OnDestroy() {
    Slot::Clear(this);
}

// The cap comes first: 250 gives 20, 7 stays 7 and 3 becomes 4. Zero or a negative value also
// gives 4, so callers check for a gain beforehand. The result is at least 4, which lets CountUp
// divide by it.
int MenuHeaderManager::IconCount(int addedValue) {
    const int n = std::min(addedValue, MaxIcons);
    return n < 5 ? MinIcons : n;
}

void MenuHeaderManager::UpdateResourcesInHeader(int finalCoin, int finalTrophy) {
    // Preferences still hold the old amount here, and the gain is measured against it. Storing the
    // new amount before this call would turn a rise into a plain label change.
    const int coin = Account::PlayerPreferences::Coin();
    const bool coinsRose = finalCoin - coin > 0;
    if (!coinsRose) {
        Show(views.CoinLabel, finalCoin);
    } else {
        // Puts the label back at the old amount, from which the routine counts up.
        Show(views.CoinLabel, coin);
        GenerateCoinVfx(finalCoin - coin, coin);
        if (Services::AudioManager* audio = Services::AudioManager::Instance())
            audio->PlayCoinCollect();
    }
    const int trophy = Account::PlayerPreferences::Trophy();
    if (finalTrophy - trophy <= 0) {
        Show(views.TrophyLabel, finalTrophy);
    } else {
        Show(views.TrophyLabel, trophy);
        GenerateTrophyVfx(finalTrophy - trophy, trophy);
        // One sound per update: the coins' when both rise.
        if (!coinsRose)
            if (Services::AudioManager* audio = Services::AudioManager::Instance())
                audio->PlayTrophyCollect();
    }
    // Stored after both gains are measured, yet well before CountUp reads them, since that waits a
    // second first.
    Account::PlayerPreferences::SetCoin(finalCoin);
    Account::PlayerPreferences::SetTrophy(finalTrophy);
}

void MenuHeaderManager::GenerateCoinVfx(int addedValue, int startValue) {
    GenerateVfx(views.CoinVfx, views.CoinTarget, views.CoinHolder, addedValue);
    StartRoutine(
        CountUp(views.CoinLabel, Account::PlayerPreferences::Coin, addedValue, startValue, IconCount(addedValue)));
}

void MenuHeaderManager::GenerateTrophyVfx(int addedValue, int startValue) {
    GenerateVfx(views.TrophyVfx, views.TrophyTarget, views.TrophyHolder, addedValue);
    StartRoutine(
        CountUp(views.TrophyLabel, Account::PlayerPreferences::Trophy, addedValue, startValue, IconCount(addedValue)));
}

void MenuHeaderManager::GenerateVfx(Coin_PrizeItem_VFX* vfxTemplate, Engine::Node* target, Engine::Node* holder,
                                    int addedValue) {
    // Without a template no icons fly, but the caller's count still runs.
    if (!vfxTemplate)
        return;
    Engine::Node* templateNode = vfxTemplate->GetNode();
    Engine::Node* parent = views.EffectsParent;
    const int n = IconCount(addedValue);
    for (int i = 0; i < n; ++i) {
        Engine::Node* copy = Engine::Node::Instantiate(*templateNode, parent);
        copy->SetName("FlyingIcon");
        // The copy comes from an inactive template, so it has to be switched on before it is sent
        // off.
        copy->SetActive(true);
        copy->GetComponent<Coin_PrizeItem_VFX>()->Set(target, holder);
    }
}

// Two overlapping counts each write the label; the one that ends last shows the stored amount.
Engine::Routine MenuHeaderManager::CountUp(Engine::TextLabel* label, int (*stored)(), int addedValue, int startValue,
                                           int icons) {
    // Gives the icons time to get under way before the number starts to climb.
    co_await Engine::WaitMilliseconds(FlightDelayMilliseconds);
    int shown = startValue;
    for (int i = 0; i < icons; ++i) {
        // The steps share one second: 4 icons tick every 250 ms, 20 every 50 ms.
        co_await Engine::WaitMilliseconds(CountMilliseconds / icons);
        if (i < icons - 1) {
            // Integer division drops the remainder: a gain of 250 with 20 icons adds 12 on each of
            // 19 steps, reaching 228. A gain of 3 with 4 icons adds 0 until the end.
            shown += addedValue / icons;
            Show(label, shown);
        }
    }
    // Reading the stored amount makes up the dropped remainder and takes in any update made during
    // the count.
    Show(label, stored());
}

void MenuHeaderManager::UpdateAvatarInHeader() {
    if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.Avatar, Account::PlayerPreferences::PlayerAvatar());
    EnableAvatar();
}

void MenuHeaderManager::EnableAvatar() {
    views.AvatarView->SetActive(true);
}

void MenuHeaderManager::DisableAvatar() {
    views.AvatarView->SetActive(false);
}

void MenuHeaderManager::OnMyAvatarClicked() {
    if (ProfileManager* profile = ProfileManager::Instance())
        profile->OpenProfilePopup();
}

void MenuHeaderManager::OnBurgerBtnClicked() {
    if (views.CloseProgressionRoad)
        views.CloseProgressionRoad();
    if (BurgerMenuManager* burger = BurgerMenuManager::Instance())
        burger->OpenMainMenu();
}

} // namespace Quillmere::Menu
