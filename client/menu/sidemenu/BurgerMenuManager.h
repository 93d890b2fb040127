/*
 * Gives the header one place to reach the side menu: the manager registers in its slot on Awake,
 * leaves it on destruction and passes the open call to its popup.
 */
#pragma once
// Opens the side menu for the header's menu button.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

namespace Quillmere::Menu {

class BurgerMenuPopup;

class BurgerMenuManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<BurgerMenuManager, Engine::SingletonPolicy::KeepLatest>;
    static BurgerMenuManager* Instance() { return Slot::Instance(); }

    void SetPopup(BurgerMenuPopup* value) { popup = value; }
    void OpenMainMenu();

    void Awake() override { Slot::Register(this); }
    void OnDestroy() override { Slot::Clear(this); }

private:
    // Must be set through SetPopup before OpenMainMenu has an effect.
    BurgerMenuPopup* popup = nullptr;
};

} // namespace Quillmere::Menu
