#pragma once
// Opens the profile popup for the side menu's profile entry and the header's avatar button.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

namespace Quillmere::Menu {

class ProfilePopup;

class ProfileManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<ProfileManager, Engine::SingletonPolicy::KeepLatest>;
    static ProfileManager* Instance() { return Slot::Instance(); }

    void SetProfilePopup(ProfilePopup* popup) { profilePopup = popup; }
    void OpenProfilePopup();

    void Awake() override { Slot::Register(this); }
    void OnDestroy() override { Slot::Clear(this); }

private:
    ProfilePopup* profilePopup = nullptr;
};

} // namespace Quillmere::Menu
