#pragma once
// The platform services the image cache works with. The application installs them once at start-up
// (tests install fakes); loads started without them end on the error path.

namespace Quillmere::Platform {
class DataFiles;
class HttpClient;
class PictureDecoder;
}

namespace Quillmere::Services {

class ImageAssetServices {
public:
    // The three must outlive every load, or Uninstall must be called before they go.
    static void Install(Platform::HttpClient& http, Platform::DataFiles& files, Platform::PictureDecoder& decoder);
    static void Uninstall();
    static bool Installed();

    // Null while nothing is installed.
    static Platform::HttpClient* Http();
    static Platform::DataFiles* Files();
    static Platform::PictureDecoder* Decoder();
};

} // namespace Quillmere::Services
