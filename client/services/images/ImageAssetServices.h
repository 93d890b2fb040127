#pragma once
// The platform services the image cache works with: the ones installed here (tests install fakes), else
// those of the process (Platform::Services::Current(), filled by the executable), so the executable sets
// up nothing for the cache alone. Loads started without them end on the error path.

#include "platform/picture/Picture.h"

namespace Quillmere::Platform {
class DataFiles;
class HttpClient;
}

namespace Quillmere::Services {

class ImageAssetServices {
public:
    // The three must outlive every load, or Uninstall must be called before they go.
    static void Install(Platform::HttpClient& http, Platform::DataFiles& files, Platform::PictureDecoder& decoder);
    // Back to the process's services.
    static void Uninstall();
    // All three services are at hand.
    static bool Installed();

    // The installed service, else the process's; null when neither is there.
    static Platform::HttpClient* Http();
    static Platform::DataFiles* Files();
    static Platform::PictureDecoder* Decoder();
};

} // namespace Quillmere::Services
