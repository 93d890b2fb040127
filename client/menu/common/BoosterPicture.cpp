/*
 * Builds a booster picture as nested nodes, root, frame and picture, and later changes only the
 * sprites of the two images. The struct holds plain pointers to nodes placed under the given
 * parent, so copies of it refer to the same images.
 */
#include "client/menu/common/BoosterPicture.h"

#include "client/menu/common/MenuPictures.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <utility>

namespace Quillmere::Menu {

using Engine::RectTransform;

BoosterPicture BoosterPicture::Build(Engine::Node* parent, const char* name, RectTransform rect) {
    BoosterPicture views;
    views.Root = parent->CreateChild(name);
    views.Root->Rect() = rect;
    Engine::Node* frame = Ui::Panel(views.Root, "Frame", RectTransform::Stretch(), Ui::Theme::Text);
    views.Frame = frame->GetComponent<Engine::Image>();
    views.Frame->SetRaycastTarget(false);
    RectTransform inner = RectTransform::Stretch();
    // With stretched anchors a negative size shrinks the picture inside its frame: an inset of 8
    // takes 16 off each axis.
    inner.SizeDelta = {-2 * Ui::Theme::CardInset, -2 * Ui::Theme::CardInset};
    views.Picture = Ui::Panel(frame, "Picture", inner, Ui::Theme::Text)->GetComponent<Engine::Image>();
    views.Picture->SetRaycastTarget(false);
    views.Picture->SetPreserveAspect(true);
    return views;
}

void BoosterPicture::Show(Engine::SpriteRef picture, Engine::SpriteRef frame) const {
    // Both pointers are null in a default-constructed picture, so Show then does nothing.
    if (Picture)
        Picture->SetSprite(std::move(picture));
    if (Frame)
        Frame->SetSprite(std::move(frame));
}

void BoosterPicture::ShowBooster(std::int32_t boosterID) const {
    Show(MenuPictures::BoosterSprite(boosterID, true, true), MenuPictures::FrameSprite(boosterID));
}

} // namespace Quillmere::Menu
