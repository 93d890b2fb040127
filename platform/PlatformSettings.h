#pragma once
// Everything that chooses how the desktop platform services behave; the client fills it from its flags.

#include "platform/ads/AdvertStandIn.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/net/IcmpPinger.h"

#include <optional>
#include <string>

namespace Quillmere::Platform {

struct PlatformSettings {
    // No window: addresses are recorded instead of opened, notifications only logged, adverts watched to
    // the end by themselves and the sign-in prompt answered from HeadlessGoogleAddress.
    bool Headless = false;
    DeviceSettings Device;
    CurlHttpClientSettings Http;
    IcmpPingerSettings Ping;
    AdStandInSettings Adverts;
    std::optional<std::string> HeadlessGoogleAddress; // none: a headless sign-in is cancelled
};

} // namespace Quillmere::Platform
