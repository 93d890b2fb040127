#pragma once
// The platform services the client's components reach: one set per process, put in place by the
// executable (or by a test fixture with fakes) before the first screen is built. Every member may be
// replaced on its own, so a test can swap one service for its fake and keep the rest.

#include "platform/MainThreadDispatcher.h"
#include "platform/ads/AdiveryClient.h"
#include "platform/ads/AdmobClient.h"
#include "platform/ads/TapsellClient.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/DataFiles.h"
#include "platform/http/HttpClient.h"
#include "platform/net/Pinger.h"
#include "platform/notifications/LocalNotification.h"
#include "platform/open/UrlOpener.h"
#include "platform/picture/Picture.h"
#include "platform/signin/GoogleSignIn.h"

namespace Quillmere::Platform {

class PlatformServices;

struct Services {
    MainThreadDispatcher* Dispatcher = nullptr;
    DeviceInfo* Device = nullptr;
    DataFiles* Files = nullptr;
    HttpClient* Http = nullptr;
    Pinger* Ping = nullptr;
    UrlOpener* Opener = nullptr;
    NotificationService* Notifications = nullptr;
    AnalyticsService* Analytics = nullptr;
    GoogleSignIn* SignIn = nullptr;
    PictureDecoder* Pictures = nullptr;
    TapsellClient* Tapsell = nullptr;
    AdiveryClient* Adivery = nullptr;
    AdmobClient* Admob = nullptr;

    // The set in use; members are null until set.
    static Services& Current();
    // Points every member at the services of one PlatformServices object (and its dispatcher).
    static void Use(PlatformServices& services, MainThreadDispatcher& dispatcher);
    static void Reset();
};

} // namespace Quillmere::Platform
