#pragma once
// Hides one popup at once; the layout calls it at the end of the popup's closing animation.

#include "engine/scene/Component.h"

namespace Quillmere::Services {

class Popup;

class ClosePopup : public Engine::Component {
public:
    ClosePopup() = default;
    explicit ClosePopup(Popup* popup) : popup(popup) {}

    void DisablePopup();
    void SetPopup(Popup* value) { popup = value; }

    static constexpr auto ReferenceFields() { return Engine::References<&ClosePopup::popup>{}; }

private:
    Popup* popup = nullptr;
};

} // namespace Quillmere::Services
