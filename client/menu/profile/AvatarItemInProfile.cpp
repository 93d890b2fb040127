/*
 * Points a copied avatar button at its own button, picture and outline, so that changes to the
 * copy do not reach the item it was copied from.
 */
#include "client/menu/profile/AvatarItemInProfile.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu {

void AvatarItemInProfile::OnInstantiated(const Engine::CloneMap& map) {
    views.Button = map.Map(views.Button);
    views.Picture = map.Map(views.Picture);
    views.SelectionOutline = map.Map(views.SelectionOutline);
}

} // namespace Quillmere::Menu
