#include "client/menu/profile/AvatarItemInProfile.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu {

} // namespace Quillmere::Menu
