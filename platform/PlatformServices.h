#pragma once
// The set of platform services one client process uses, built for the desktop or for a headless run.

#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformSettings.h"
#include "platform/ads/AdiveryClient.h"
#include "platform/ads/AdmobClient.h"
#include "platform/ads/AdvertPresenter.h"
#include "platform/ads/AdvertStandIn.h"
#include "platform/ads/TapsellClient.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/DataFiles.h"
#include "platform/http/HttpClient.h"
#include "platform/net/Pinger.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "platform/open/UrlOpener.h"
#include "platform/picture/Picture.h"
#include "platform/signin/GoogleSignIn.h"
#include "platform/signin/GoogleSignInPrompt.h"

#include <memory>

namespace Quillmere::Platform {

class PlatformServices {
public:
    // The executable passes the picture decoder of the engine's backend. The window layer passes its
    // advert card presenter and sign-in prompt; without them (headless, or before the window exists) the
    // headless ones are used. The dispatcher, the decoder and the given presenter and prompt must outlive
    // the services.
    PlatformServices(PlatformSettings settings, MainThreadDispatcher& dispatcher, PictureDecoder& pictures,
                     AdvertPresenter* windowPresenter = nullptr, GoogleSignInPrompt* windowPrompt = nullptr);
    ~PlatformServices();

    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Per-frame work of the services themselves: advert stand-in timers and card, due notifications, and
    // collecting helper programs that have ended.
    void Update(double deltaSeconds);

    // Put a recording or replaying HTTP client, pinger and device facts in place of the real ones before
    // the services are handed out; each returns the one it replaces, which a recorder wraps.
    std::unique_ptr<HttpClient> ReplaceHttp(std::unique_ptr<HttpClient> next);
    std::unique_ptr<Pinger> ReplacePinger(std::unique_ptr<Pinger> next);
    std::unique_ptr<DeviceInfo> ReplaceDevice(std::unique_ptr<DeviceInfo> next);

    DeviceInfo& Device() { return *device; }
    DataFiles& Files() { return *files; }
    HttpClient& Http() { return *http; }
    Pinger& Ping() { return *pinger; }
    UrlOpener& Opener() { return *opener; }
    NotificationService& Notifications() { return *notifications; }
    AnalyticsService& Analytics() { return *analytics; }
    GoogleSignIn& SignIn() { return *signIn; }
    PictureDecoder& Pictures() { return pictures; }
    TapsellClient& Tapsell() { return *tapsell; }
    AdiveryClient& Adivery() { return *adivery; }
    AdmobClient& Admob() { return *admob; }
    AdvertCard& AdvertCardState() { return adverts->Card(); }

private:
    // Declared in the order they are built; members are destroyed in reverse, users before what they use.
    std::unique_ptr<DeviceInfo> device;
    std::unique_ptr<DataFiles> files;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Pinger> pinger;
    std::unique_ptr<UrlOpener> opener;
    std::unique_ptr<NotificationDisplay> notificationDisplay;
    std::unique_ptr<DesktopNotificationService> notifications;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<GoogleSignInPrompt> headlessPrompt;
    std::unique_ptr<GoogleSignIn> signIn;
    PictureDecoder& pictures;
    std::unique_ptr<AdvertPresenter> headlessPresenter;
    std::unique_ptr<AdvertStandIn> adverts;
    std::unique_ptr<TapsellClient> tapsell;
    std::unique_ptr<AdiveryClient> adivery;
    std::unique_ptr<AdmobClient> admob;
};

} // namespace Quillmere::Platform
