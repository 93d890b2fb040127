#pragma once
// The base of every popup: a root view shown over the screen, ordered against other popups by the
// sorting order of its draw layer, and closed by the back key through its "Close" animation.
// Registration happens in the start step, which runs once the component's node is live: put the component
// on a shown node and hide only its root view.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class DrawLayer;
}

namespace Quillmere::Services {

class Popup : public Engine::Component {
public:
    // The start step: finds the draw layer and registers with the back-key list. Popups that override it
    // call it first.
    void Start() override;
    // Plays the root's "Close" animation, which hides the popup when it ends.
    virtual void OnBackButtonClick();
    // Hides the root at once.
    void DisablePopup();
    // The root is shown.
    bool IsActive() const;
    int SortingOrder() const;

    // The popup's root view; the node of this component unless the layout names another.
    Engine::Node* Root() const;
    void SetRoot(Engine::Node* root);

    void OnDestroy() override;
    static constexpr auto ReferenceFields() { return Engine::References<&Popup::root>{}; }
    void OnInstantiated() override;

private:
    Engine::Node* root = nullptr;
    Engine::DrawLayer* drawLayer = nullptr;
};

} // namespace Quillmere::Services
