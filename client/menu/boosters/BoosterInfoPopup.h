#pragma once
// The popup that tells what a booster does: its picture, its name and its description.

#include "client/menu/common/BoosterPicture.h"
#include "client/services/popups/Popup.h"

#include <cstdint>
#include <string>

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class BoosterInfoPopup : public Services::Popup {
public:
    struct Views {
        BoosterPicture Picture;
        Services::Localize* NameLabel = nullptr;
        Services::Localize* DescriptionLabel = nullptr;
    };

    static constexpr const char* NameKeyPrefix = "booster_name_";
    static constexpr const char* DescriptionKeyPrefix = "booster_description_";

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "BoosterInfoPopup");
        views = value;
    }
    void Initialize(std::int32_t boosterID);

private:
    Views views;
};

} // namespace Quillmere::Menu
