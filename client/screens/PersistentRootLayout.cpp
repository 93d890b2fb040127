#include "client/screens/PersistentRootLayout.h"

#include "client/account/connection/InternetConnectionManager.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "client/ui/Theme.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Screens {

void PersistentRootLayout::Build(Engine::World& world, Models::Market market) {
    Engine::Node& persistent = world.PersistentRoot();
    auto* localization = persistent.CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
    // The window picks the font by script, so no language names one; a label that asks for the black outline
    // gets the material the window draws outlined.
    for (Services::FontAssetDetails* details : {&localization->EnglishFontAssetDetails, &localization->FarsiFontAssetDetails})
        details->MaterialPresets = {"", Ui::Theme::TextOutline};
    Services::PictureCatalogueLayout::BuildAvatars(persistent);
    persistent.CreateChild("AnalyticsManager")->AddComponent<Services::AnalyticsManager>(market);
    Account::InternetConnectionManager::Build(world);
}

} // namespace Quillmere::Screens
