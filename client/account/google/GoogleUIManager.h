#pragma once
// Switches the main menu between the Google sign-in button and the already-signed-in button.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {

class GoogleUIManager : public Engine::Component {
public:
    static constexpr const char* SignedInDialogKey = "dialog_popup_google_signed_in";

    // The buttons the layout gives the manager.
    struct Views {
        Engine::Node* signInButton = nullptr;
        Engine::Node* alreadySignedInButton = nullptr;
    };

    GoogleUIManager() = default;
    explicit GoogleUIManager(const Views& views) : views(views) { Engine::RequireViews(views, "GoogleUIManager"); }

    void InitUI(bool hasDataOnServer);
    void SetSignedInUI();
    void SetSignedOutUI();
    // Names the linked address in a dialog.
    void OnAlreadySignedInButtonClick();

private:
    Views views;
};

} // namespace Quillmere::Account
