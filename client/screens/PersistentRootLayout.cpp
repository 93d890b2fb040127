#include "client/screens/PersistentRootLayout.h"

#include "client/account/connection/InternetConnectionManager.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Screens {

void PersistentRootLayout::Build(Engine::World& world, Models::Market market) {
    Engine::Node& persistent = world.PersistentRoot();
    persistent.CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
    Services::PictureCatalogueLayout::BuildAvatars(persistent);
    persistent.CreateChild("AnalyticsManager")->AddComponent<Services::AnalyticsManager>(market);
    Account::InternetConnectionManager::Build(world);
}

} // namespace Quillmere::Screens
