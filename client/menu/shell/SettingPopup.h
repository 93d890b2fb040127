#pragma once
// The settings popup: music and sound effects on or off (kept in the preferences and applied to the
// mixer), and the language switch, which reloads the main menu in the other language.

#include "client/menu/common/MenuShellLinks.h"
#include "client/services/popups/Popup.h"
#include "engine/ui/Sprite.h"

namespace Quillmere::Engine {
class AudioMixerGroup;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class SettingPopup : public Services::Popup, public ISettings {
public:
    static constexpr const char* EnglishLabelKey = "ENGLISH";
    static constexpr const char* PersianLabelKey = "PERSIAN";

    struct Views {
        Engine::Image* MusicIcon = nullptr;
        Engine::Image* SoundIcon = nullptr;
        Engine::SpriteRef ActiveIcon;
        Engine::SpriteRef InactiveIcon;
        Engine::Image* Flag = nullptr;
        Engine::SpriteRef FarsiFlag;
        Engine::SpriteRef EnglishFlag;
        Services::Localize* LanguageLabel = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "SettingPopup");
        views = value;
    }

    // Shows the stored choices; called when the lobby starts.
    void Initialize() override;
    // Bound to the popup's buttons.
    void OnToggleMusicBtn();
    void OnToggleSoundBtn();
    void OnToggleLangBtn();
    void EnableMusic();
    void DisableMusic();
    void EnableSFX();
    void DisableSFX();

private:
    bool IconIsActive(const Engine::Image* icon) const;
    void SetIcon(Engine::Image* icon, bool active);
    void ShowLanguage(const char* labelKey, const Engine::SpriteRef& flag);

    Views views;
};

} // namespace Quillmere::Menu
