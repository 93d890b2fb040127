#pragma once
// The back key of a menu screen: closes the front-most shown popup, else lets the footer return to the
// Lobby, else asks whether to quit. The list of popups is shared and starts empty with every screen.

#include "engine/scene/Component.h"

#include <vector>

namespace Quillmere::Services {

class BackButtonConsumer;
class Popup;

class BackButtonManager : public Engine::Component {
public:
    // Front-most first: highest sorting order first, the latest registered first among equal orders.
    static void RegisterPopup(Popup* popup);
    static void UnregisterPopup(Popup* popup);
    static const std::vector<Popup*>& Popups();
    // No registered popup is shown.
    static bool IsHome();

    void OnBackButtonPress();
    // The quit question (Leave quits, Stay closes it), also asked when the window is closed during a match.
    static void AskToQuit();

    void SetMenuFooterManager(BackButtonConsumer* footer) { menuFooterManager = footer; }

    void Awake() override;
    void Update(float dt) override;

private:
    BackButtonConsumer* menuFooterManager = nullptr;
};

} // namespace Quillmere::Services
