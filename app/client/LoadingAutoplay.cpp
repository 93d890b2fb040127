/*
 * Update runs each frame and passes the same press-once helper two popup and button pairs, each
 * with its own flag. A flag goes up after a click that took and comes down when its popup is gone.
 */
#include "app/client/LoadingAutoplay.h"

#include "client/account/auth/LoadingViewLayout.h"
#include "client/common/ScreenId.h"
#include "engine/ui/Button.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

#include <string>

namespace Quillmere::App {

void LoadingAutoplay::Update(float) {
    Engine::World* world = GetWorld();
    // Leaving the screen clears both flags, so a later visit to it presses again.
    if (!world || !IsActiveScreen(ScreenId::Loading)) {
        policyPressed = false;
        updatePressed = false;
        return;
    }
    Engine::Node& screenRoot = world->ScreenRoot();
    PressOnce(screenRoot, Account::LoadingViewLayout::PolicyPopupName,
              Account::LoadingViewLayout::PolicyAcceptButtonName, policyPressed);
    PressOnce(screenRoot, Account::LoadingViewLayout::UpdatePopupName,
              Account::LoadingViewLayout::UpdateLaterButtonName, updatePressed);
}

void LoadingAutoplay::PressOnce(Engine::Node& screenRoot, const char* popupPath, const char* buttonPath, bool& pressed) {
    const Engine::Node* popup = screenRoot.Find(popupPath);
    if (!popup || !popup->ActiveInHierarchy()) {
        pressed = false;
        return;
    }
    if (pressed)
        return;
    Engine::Node* buttonNode = screenRoot.Find(buttonPath);
    auto* button = buttonNode ? buttonNode->GetComponent<Engine::Button>() : nullptr;
    // The flag rises only when Click reports success, so a button that is missing or refuses is
    // tried again on the next frame.
    if (button && button->Click()) {
        Log::Debug(std::string("Autoplay pressed ") + buttonPath);
        pressed = true;
    }
}

} // namespace Quillmere::App
