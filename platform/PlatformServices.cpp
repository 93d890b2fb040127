/*
 * Builds one process's set of platform services and picks, from the headless flag and the optional
 * window objects, which implementation stands behind each interface. The constructor wires
 * everything in dependency order, since later services keep using earlier ones. After that the
 * owner may swap the HTTP client, pinger or device facts, and calls Update once per frame to move
 * adverts, notifications and ended child processes along.
 */
#include "platform/PlatformServices.h"

#include "platform/ads/DesktopAdiveryClient.h"
#include "platform/ads/DesktopAdmobClient.h"
#include "platform/ads/DesktopTapsellClient.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/net/IcmpPinger.h"
#include "platform/notifications/NotifySendDisplay.h"
#include "platform/open/ProcessLauncher.h"
#include "platform/open/RecordingUrlOpener.h"
#include "platform/open/SystemUrlOpener.h"
#include "platform/signin/PromptGoogleSignIn.h"

#include <utility>

namespace Quillmere::Platform {

PlatformServices::PlatformServices(PlatformSettings settings, MainThreadDispatcher& dispatcher,
                                   PictureDecoder& pictureDecoder, AdvertPresenter* windowPresenter,
                                   GoogleSignInPrompt* windowPrompt)
    : pictures(pictureDecoder) {
    device = std::make_unique<DesktopDeviceInfo>(settings.Device);
    // Needs the device built just above, because the data directory is read from it here, once; a
    // later ReplaceDevice does not run this again.
    files = std::make_unique<DataFiles>(device->DataDirectory());
    http = std::make_unique<CurlHttpClient>(dispatcher, settings.Http);
    pinger = std::make_unique<IcmpPinger>(settings.Ping);
    if (settings.Headless)
        opener = std::make_unique<RecordingUrlOpener>();
    else
        opener = std::make_unique<SystemUrlOpener>();
    if (!settings.Headless)
        notificationDisplay = std::make_unique<NotifySendDisplay>();
    // In a headless run no display was created, so the service receives a null pointer here.
    notifications = std::make_unique<DesktopNotificationService>(*files, notificationDisplay.get());
    analytics = std::make_unique<JsonLinesAnalytics>(*files);

    // Headless wins even when a window prompt was passed. Redirecting the parameter lets the
    // sign-in below take one reference in either case, while the member keeps the substitute
    // alive.
    if (settings.Headless || !windowPrompt) {
        headlessPrompt = std::make_unique<HeadlessGoogleSignInPrompt>(settings.HeadlessGoogleAddress);
        windowPrompt = headlessPrompt.get();
    }
    signIn = std::make_unique<PromptGoogleSignIn>(*windowPrompt, dispatcher);

    if (settings.Headless || !windowPresenter) {
        headlessPresenter = std::make_unique<HeadlessAdvertPresenter>();
        windowPresenter = headlessPresenter.get();
    }
    adverts = std::make_unique<AdvertStandIn>(settings.Adverts, *windowPresenter);
    tapsell = std::make_unique<DesktopTapsellClient>(*adverts);
    adivery = std::make_unique<DesktopAdiveryClient>(*adverts);
    admob = std::make_unique<DesktopAdmobClient>(*adverts);
}

PlatformServices::~PlatformServices() = default;

// Ownership of the old client passes to the caller, and references taken earlier through Http()
// still point at that old object. A null argument would leave Http() dereferencing null.
std::unique_ptr<HttpClient> PlatformServices::ReplaceHttp(std::unique_ptr<HttpClient> next) {
    return std::exchange(http, std::move(next));
}

std::unique_ptr<Pinger> PlatformServices::ReplacePinger(std::unique_ptr<Pinger> next) {
    return std::exchange(pinger, std::move(next));
}

std::unique_ptr<DeviceInfo> PlatformServices::ReplaceDevice(std::unique_ptr<DeviceInfo> next) {
    return std::exchange(device, std::move(next));
}

void PlatformServices::Update(double deltaSeconds) {
    adverts->Update(deltaSeconds);
    notifications->ShowDue();
    // Handlers started for addresses and notifications are collected as soon as they end, not only when
    // the next one starts, so a long session leaves no ended child behind.
    ProcessLauncher::CollectEnded();
}

} // namespace Quillmere::Platform
