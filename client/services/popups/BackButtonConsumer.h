#pragma once
// What may take the back key before the quit question: the main menu's footer, which returns to the
// Lobby page from any other page.

namespace Quillmere::Services {

class BackButtonConsumer {
public:
    virtual ~BackButtonConsumer() = default;
    // True when the back key was used (and must go no further).
    virtual bool OnBackButtonClick() = 0;
};

} // namespace Quillmere::Services
