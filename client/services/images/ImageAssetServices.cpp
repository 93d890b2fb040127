/*
 * Borrows three service pointers and chooses at each call: the installed one when set, else the
 * one in Platform::Services::Current(). The fallback is not stored here, so a change to the
 * process's services shows at the next call, while a pointer fetched earlier does not follow a
 * later Install or Uninstall.
 */
#include "client/services/images/ImageAssetServices.h"

#include "platform/Services.h"

namespace Quillmere::Services {
namespace {

// Installed as one set: either all three are set here or none is.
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

// Asks through the getters, so it can be true with nothing installed, when the process supplies
// all three.
bool ImageAssetServices::Installed() { return Http() && Files() && Decoder(); }

Platform::HttpClient* ImageAssetServices::Http() {
    return installedHttp ? installedHttp : Platform::Services::Current().Http;
}

Platform::DataFiles* ImageAssetServices::Files() {
    return installedFiles ? installedFiles : Platform::Services::Current().Files;
}

Platform::PictureDecoder* ImageAssetServices::Decoder() {
    return installedDecoder ? installedDecoder : Platform::Services::Current().Pictures;
}

} // namespace Quillmere::Services
