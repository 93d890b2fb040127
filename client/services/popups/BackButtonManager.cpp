/*
 * Routes a back-key press to one receiver: the first shown popup in a shared list, then the
 * footer, then the quit question. Update polls the key, and popups join and leave the list through
 * static methods. The list holds bare pointers, so a popup must unregister before it is destroyed.
 */
#include "client/services/popups/BackButtonManager.h"

#include "client/services/popups/BackButtonConsumer.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/services/popups/Popup.h"
#include "engine/scene/Application.h"
#include "engine/input/Input.h"
#include "engine/support/Log.h"

#include <algorithm>

namespace Quillmere::Services {

namespace {

std::vector<Popup*>& PopupList() {
    static std::vector<Popup*> popups;
    return popups;
}

} // namespace

void BackButtonManager::RegisterPopup(Popup* popup) {
    if (!popup)
        return;
    auto& popups = PopupList();
    std::erase(popups, popup);
    // Inserting in front before a stable sort puts the newcomer first among equals: orders 10 and
    // 5 plus a new 5 give 10, new 5, old 5.
    popups.insert(popups.begin(), popup);
    std::stable_sort(popups.begin(), popups.end(),
        [](const Popup* a, const Popup* b) { return a->SortingOrder() > b->SortingOrder(); });
}

void BackButtonManager::UnregisterPopup(Popup* popup) { std::erase(PopupList(), popup); }

const std::vector<Popup*>& BackButtonManager::Popups() { return PopupList(); }

bool BackButtonManager::IsHome() {
    return std::none_of(PopupList().begin(), PopupList().end(), [](const Popup* p) { return p->IsActive(); });
}

// A popup has to register after this runs, or it is dropped from the list.
void BackButtonManager::Awake() { PopupList().clear(); }

void BackButtonManager::Update(float) {
    if (Engine::Input::GetBackKeyDown())
        OnBackButtonPress();
}

void BackButtonManager::OnBackButtonPress() {
    // A popup's back action may register or destroy popups, so walk a copy.
    const std::vector<Popup*> popups = PopupList();
    for (Popup* popup : popups) {
        if (popup->IsActive()) {
            // The press is used up even when the popup ignores it, as the dialog does with a
            // question.
            popup->OnBackButtonClick();
            return;
        }
    }
    if (menuFooterManager && menuFooterManager->OnBackButtonClick())
        return;
    AskToQuit();
}

void BackButtonManager::AskToQuit() {
    DialogPopupManager* dialog = DialogPopupManager::Instance();
    if (!dialog) {
        Log::Warning("BackButtonManager: no dialog popup on this screen to ask whether to quit");
        return;
    }
    dialog->ShowMessageWithOkNoButtons("dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button",
        [] { Engine::Application::Quit(); }, nullptr, {});
}

} // namespace Quillmere::Services
