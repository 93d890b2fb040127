#include "client/services/popups/Popup.h"

#include "client/services/popups/BackButtonManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {

namespace {
constexpr const char* CloseState = "Close";
}

Engine::Node* Popup::Root() const { return root ? root : GetNode(); }

void Popup::SetRoot(Engine::Node* value) { root = value; }

void Popup::Start() {
    if (Engine::Node* view = Root())
        drawLayer = view->GetComponentInParent<Engine::DrawLayer>();
    BackButtonManager::RegisterPopup(this);
}

void Popup::OnDestroy() {
    // The list outlives the screen; a destroyed popup must not stay in it as a dangling entry.
    BackButtonManager::UnregisterPopup(this);
}

void Popup::OnInstantiated() {
    drawLayer = nullptr;
}

void Popup::OnBackButtonClick() {
    Engine::Node* view = Root();
    if (!view)
        return;
    auto* animator = view->GetComponent<Engine::Animator>();
    if (animator && animator->HasState(CloseState))
        animator->Play(CloseState);
    else
        // Without a closing animation nothing else would ever hide the popup.
        DisablePopup();
}

void Popup::DisablePopup() {
    if (Engine::Node* view = Root())
        view->SetActive(false);
}

bool Popup::IsActive() const {
    const Engine::Node* view = Root();
    return view && view->ActiveInHierarchy();
}

int Popup::SortingOrder() const { return drawLayer ? drawLayer->SortingOrder() : 0; }

} // namespace Quillmere::Services
