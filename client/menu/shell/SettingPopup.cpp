/*
 * Runs the settings for music, sound effects and language. What the popup displays is also its
 * state: a toggle looks at the icon's sprite or the language label's key to decide which way to
 * switch. Initialize must therefore bring the display in line with the saved preferences before
 * the toggles are used. Audio changes go to AudioChannels at once, while a language change also
 * reloads the main menu.
 */
#include "client/menu/shell/SettingPopup.h"

#include "client/common/ScreenId.h"
#include "client/services/audio/AudioChannels.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "engine/support/Preferences.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu {

void SettingPopup::Initialize() {
    Engine::Preferences& prefs = Engine::Preferences::Shared();
    // Exactly 1 means muted; any other value switches the channel on. Going through the Enable and
    // Disable methods sets the channel as well as the icon.
    if (prefs.GetFloat(Services::AudioChannels::MusicMutedKey) == 1)
        DisableMusic();
    else
        EnableMusic();
    if (prefs.GetFloat(Services::AudioChannels::EffectsMutedKey) == 1)
        DisableSFX();
    else
        EnableSFX();
    const std::string language = prefs.GetString(Services::LocalizationManager::LanguagePreferenceKey);
    // Any other stored value leaves the label and flag as they are.
    if (language == "English")
        ShowLanguage(EnglishLabelKey, views.EnglishFlag);
    else if (language == "Farsi")
        ShowLanguage(PersianLabelKey, views.FarsiFlag);
}

void SettingPopup::EnableMusic() {
    SetIcon(views.MusicIcon, true);
    Services::AudioChannels::SetMusicMuted(false);
}

void SettingPopup::DisableMusic() {
    SetIcon(views.MusicIcon, false);
    Services::AudioChannels::SetMusicMuted(true);
}

void SettingPopup::EnableSFX() {
    SetIcon(views.SoundIcon, true);
    Services::AudioChannels::SetEffectsMuted(false);
}

void SettingPopup::DisableSFX() {
    SetIcon(views.SoundIcon, false);
    Services::AudioChannels::SetEffectsMuted(true);
}

void SettingPopup::OnToggleMusicBtn() {
    if (IconIsActive(views.MusicIcon))
        DisableMusic();
    else
        EnableMusic();
}

void SettingPopup::OnToggleSoundBtn() {
    if (IconIsActive(views.SoundIcon))
        DisableSFX();
    else
        EnableSFX();
}

void SettingPopup::OnToggleLangBtn() {
    Services::LocalizationManager* localization = Services::LocalizationManager::Instance();
    // A label with any key but the Persian one counts as English, so the first toggle then goes to
    // Farsi.
    const bool showsPersian = views.LanguageLabel->Key() == PersianLabelKey;
    if (showsPersian) {
        ShowLanguage(EnglishLabelKey, views.EnglishFlag);
        if (localization)
            localization->SetLanguage(Services::LocalizedLanguage::English);
    } else {
        ShowLanguage(PersianLabelKey, views.FarsiFlag);
        if (localization)
            localization->SetLanguage(Services::LocalizedLanguage::Farsi);
    }
    // Labels already drawn keep their text; a fresh menu draws every text in the new language.
    LoadScreen(ScreenId::MainMenu);
}

// The active and inactive sprites must differ, or a toggle could not tell its two states apart. A
// missing icon reads as inactive.
bool SettingPopup::IconIsActive(const Engine::Image* icon) const {
    return icon && icon->GetSprite() == views.ActiveIcon;
}

void SettingPopup::SetIcon(Engine::Image* icon, bool active) {
    if (icon)
        icon->SetSprite(active ? views.ActiveIcon : views.InactiveIcon);
}

// Changes just the display; saving and applying the language is left to the caller. Key and flag
// are set together because OnToggleLangBtn later reads the key.
void SettingPopup::ShowLanguage(const char* labelKey, const Engine::SpriteRef& flag) {
    views.LanguageLabel->SetKey(labelKey);
    views.Flag->SetSprite(flag);
}

} // namespace Quillmere::Menu
