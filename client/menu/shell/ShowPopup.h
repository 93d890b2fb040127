#pragma once
// Shows a popup's root view and plays its opening clip, as every menu popup opens.

namespace Quillmere::Services {
class Popup;
}

namespace Quillmere::Menu {

void ShowPopup(Services::Popup& popup);

} // namespace Quillmere::Menu
