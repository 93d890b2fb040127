#include "client/services/images/ImageAssetServices.h"

namespace Quillmere::Services {
namespace {

Platform::HttpClient* installedHttp = nullptr;
Platform::DataFiles* installedFiles = nullptr;
Platform::PictureDecoder* installedDecoder = nullptr;

} // namespace

void ImageAssetServices::Install(Platform::HttpClient& http, Platform::DataFiles& files,
                                 Platform::PictureDecoder& decoder) {
    installedHttp = &http;
    installedFiles = &files;
    installedDecoder = &decoder;
}

void ImageAssetServices::Uninstall() {
    installedHttp = nullptr;
    installedFiles = nullptr;
    installedDecoder = nullptr;
}

bool ImageAssetServices::Installed() { return installedHttp && installedFiles && installedDecoder; }

Platform::HttpClient* ImageAssetServices::Http() { return installedHttp; }
Platform::DataFiles* ImageAssetServices::Files() { return installedFiles; }
Platform::PictureDecoder* ImageAssetServices::Decoder() { return installedDecoder; }

} // namespace Quillmere::Services
